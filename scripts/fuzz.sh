#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan) in build-fuzz and runs each in turn.
#   scripts/fuzz.sh                  # each harness for 60 seconds
#   scripts/fuzz.sh 600              # each for 600 seconds
#   RUNS=20000 scripts/fuzz.sh       # each for a fixed number of inputs (the test command)
#   scripts/fuzz.sh 600 prefs script # only the named harnesses
# New inputs that reach new code go to build-fuzz/corpus/NAME (the repository's fuzz/corpus/NAME
# is read, never written); a crash leaves build-fuzz/crash-NAME-* and stops with exit code 1.
# CMAKE_BUILD_PARALLEL_LEVEL sets the compile jobs, CTEST_PARALLEL_LEVEL how many harnesses run at
# once; both by default the CPUs this process may use.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(script record leaderboard prefs)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSOLOPOOL_FUZZ=ON -DSOLOPOOL_TESTS=OFF -DSOLOPOOL_BENCH=OFF -DSOLOPOOL_GENERATE_ASSETS=OFF >/dev/null
cpus=$(nproc)  # the CPUs of this process's affinity mask
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-${JOBS:-$cpus}}
at_once=${CTEST_PARALLEL_LEVEL:-$cpus}
cmake --build build-fuzz --target "${harnesses[@]/#/fuzz_}"

# The store harnesses write a database per input: keep them in memory-backed files.
export TMPDIR=${FUZZ_TMPDIR:-/dev/shm}
# A smaller quarantine than the default 256 MB keeps freed memory warm: the store harnesses
# free a connection per input, and fresh pages cost them up to a quarter of their time.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_one() {
    local name=$1 work=build-fuzz/corpus/$1
    mkdir -p "$work"
    local limit=(-max_total_time="$seconds")
    [ -n "${RUNS:-}" ] && limit=(-runs="$RUNS")
    build-fuzz/fuzz/fuzz_"$name" "${limit[@]}" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/crash-$name-" -print_final_stats=1 "$work" "fuzz/corpus/$name" \
        >"build-fuzz/fuzz-$name.log" 2>&1
}

# Up to $at_once harnesses side by side; the results are told in the order named.
for name in "${harnesses[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
    if [ -n "${RUNS:-}" ]; then echo "fuzz $name: $RUNS inputs"; else echo "fuzz $name: $seconds s"; fi
    rm -f "build-fuzz/fuzz-$name.status"
    (
        code=0
        run_one "$name" || code=$?
        echo "$code" >"build-fuzz/fuzz-$name.status"
    ) &
done
wait
status=0
for name in "${harnesses[@]}"; do
    if [ "$(cat "build-fuzz/fuzz-$name.status" 2>/dev/null)" != 0 ]; then
        echo "fuzz $name: FAILED, see build-fuzz/fuzz-$name.log" >&2
        tail -n 40 "build-fuzz/fuzz-$name.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units' "build-fuzz/fuzz-$name.log" | sed "s/^/fuzz $name: /"
    fi
done
exit $status
