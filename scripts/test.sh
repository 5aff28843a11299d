#!/usr/bin/env bash
# Builds everything and runs every test, in phases: the normal build and its tests; the same under
# AddressSanitizer and UndefinedBehaviorSanitizer (without the menu journeys); each fuzz
# harness for a fixed number of inputs (the regression cases of fuzz/corpus included); and the
# thread tests under ThreadSanitizer. Each phase prints its wall time; a failing phase does not
# stop the later ones, and the command fails if any did.
#
# Settings: CMAKE_BUILD_PARALLEL_LEVEL (compile jobs) and CTEST_PARALLEL_LEVEL (tests at once),
# both by default the CPUs this process may use; FUZZ_RUNS (inputs per harness, 20000).
# The windowed tests draw on a virtual display of the command's own, so none is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cpus=$(nproc)  # the CPUs of this process's affinity mask, not the machine's
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$cpus}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$cpus}

# A virtual display of this run's own, on a number the server picks free, so that two runs on one
# machine never share (and never lose) a display. The run stops unless it accepts a client.
xvfb=
stop_display() { [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; }
trap stop_display EXIT
trap 'exit 130' INT TERM
start_display() {
    local number log=/tmp/solopool-xvfb-$$.log
    number=$(mktemp /tmp/solopool-display-XXXXXX)
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number" >"$log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$number" ] || ! kill -0 "$xvfb" 2>/dev/null && break
        sleep 0.1
    done
    export DISPLAY=:$(head -n 1 "$number")
    rm -f "$number"
    if [ "$DISPLAY" = ":" ] || ! xdpyinfo >/dev/null 2>&1; then
        echo "the virtual display did not start or accepts no client (Xvfb's log follows)" >&2
        cat "$log" >&2
        exit 1
    fi
    rm -f "$log"
}

# With no session bus, libdbus (through SDL) forks a launcher for one when a window opens. Under
# AddressSanitizer a child forked while the game's other threads allocate can deadlock on the
# sanitizer's own lock and hang the run, so without a bus the tests point it at nothing.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent}

configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# A build that fails ends the run; a test phase that fails does not stop the later phases.
# (The phases chain their commands with &&: errexit does not reach into a function under `if`.)
ctest_in() {
    local dir=$1
    shift
    (cd "$dir" && ctest --output-on-failure --no-tests=error "$@")
}

normal_build() { configure build && cmake --build build; }
normal_tests() { ctest_in build; }

sanitizer_build() { configure build-asan -DSOLOPOOL_SANITIZE=ON -DSOLOPOOL_BENCH=OFF && cmake --build build-asan; }
# The menu journeys through the whole game in a window (label "journey") run in the normal build
# only; the short windowed and GL tests stay, the only sanitizer cover of the renderer and the
# window.
sanitizer_tests() {
    (
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
        export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        ctest_in build-asan -LE journey && exit 0
        # LeakSanitizer's own tracer now and then crashes while it stops the GL driver's threads
        # ("Tracer caught signal 11"): the tool failed, not a test. Only then, the failed tests run
        # once more; any other failure stands.
        grep -q 'Tracer caught signal' build-asan/Testing/Temporary/LastTest.log || exit 1
        echo "LeakSanitizer's tracer crashed; the failed tests once more"
        ctest_in build-asan --rerun-failed
    )
}

fuzz() { RUNS=${FUZZ_RUNS:-20000} scripts/fuzz.sh; }

# The tests whose work crosses threads (advert events) again under ThreadSanitizer, which cannot
# be combined with AddressSanitizer; only their executable is built.
thread_sanitizer() {
    configure build-tsan -DSOLOPOOL_TSAN=ON -DSOLOPOOL_BENCH=OFF -DSOLOPOOL_GENERATE_ASSETS=OFF &&
        cmake --build build-tsan --target thread_tests &&
        TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest_in build-tsan -L thread
}

status=0
failed=()
# phase NAME COMMAND [fatal]: runs one phase and prints its wall time.
phase() {
    local name=$1 command=$2 fatal=${3:-} start=$SECONDS
    echo "== $name"
    if ! "$command"; then
        status=1
        failed+=("$name")
        if [ -n "$fatal" ]; then
            echo "== $name: FAILED after $((SECONDS - start)) s" >&2
            exit 1
        fi
    fi
    echo "== $name: $((SECONDS - start)) s"
}

# The web build: the page and the unit, component and integration suites for WebAssembly
# (scripts/web.sh, its libraries cached outside the tree), the suites under node, then the page
# in headless chromium. SOLOPOOL_WEB=0 leaves it out.
web() {
    [ "${SOLOPOOL_WEB:-1}" = 1 ] || return 0
    JOBS=$cpus scripts/web.sh --tests &&
        (cd build-web && ctest --output-on-failure -L 'unit|component|integration') &&
        (cd tests/web && npm ci --no-audit --no-fund >/dev/null && npm test)
}

start_display
phase "normal build" normal_build fatal
phase "normal tests" normal_tests
phase "sanitizer build" sanitizer_build fatal
phase "sanitizer tests" sanitizer_tests
phase "fuzz build and runs" fuzz
phase "ThreadSanitizer build and tests" thread_sanitizer
phase "web build and tests" web

if [ $status -ne 0 ]; then echo "failed: ${failed[*]}" >&2; fi
exit $status
