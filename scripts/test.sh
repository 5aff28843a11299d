#!/usr/bin/env bash
# Builds everything and runs every test: once in the normal build, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz harness for a fixed number of
# inputs (the regression cases of fuzz/corpus included), and the thread tests under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

# End-to-end tests that need pixels run in a window on a virtual display.
if [ -z "${DISPLAY:-}" ]; then
    Xvfb :97 -screen 0 1920x1080x24 -nolisten tcp >/tmp/solopool-xvfb.log 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=:97
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X97 ] && break; sleep 0.1; done
fi

# With no session bus, libdbus (through SDL) forks a launcher for one when a window opens. Under
# AddressSanitizer a child forked while the game's other threads allocate can deadlock on the
# sanitizer's own lock and hang the run, so without a bus the tests point it at nothing.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent}

status=0
(cd build && ctest --output-on-failure -j "$jobs") || status=1

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLOPOOL_SANITIZE=ON -DSOLOPOOL_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs") || status=1

RUNS=${FUZZ_RUNS:-20000} scripts/fuzz.sh || status=1

# Tests whose work crosses threads (advert events) again under ThreadSanitizer, which cannot be
# combined with AddressSanitizer.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLOPOOL_TSAN=ON -DSOLOPOOL_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target unit_tests component_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
(cd build-tsan && ctest --output-on-failure -j "$jobs" -L 'unit|component' -R 'Thread') || status=1

# The web build: the page and the unit, component and integration suites for WebAssembly
# (scripts/web.sh, its libraries cached outside the tree), the suites under node, then the page
# in headless chromium. SOLOPOOL_WEB=0 leaves it out.
if [ "${SOLOPOOL_WEB:-1}" = 1 ]; then
    JOBS=$jobs scripts/web.sh --tests || status=1
    (cd build-web && ctest --output-on-failure -j "$jobs" -L 'unit|component|integration') || status=1
    (cd tests/web && npm ci --no-audit --no-fund >/dev/null && npm test) || status=1
fi

exit $status
