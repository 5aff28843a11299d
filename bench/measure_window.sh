#!/usr/bin/env bash
# Whole-process cost of the windowed game with Mesa's software renderer on a virtual display:
# CPU time per frame, frames per second and peak memory of "GameScene" at rest, on desktop GL
# and on GL ES. The frame loop holds 60 frames per second, so 60 is the ceiling.
#   bench/measure_window.sh                  # build/, 1280x720, 600 frames
#   BUILD=build-gl SCREEN=1920x1080 FRAMES=300 bench/measure_window.sh
#   SOLOPOOL_MSAA=0 bench/measure_window.sh  # without the 4x multisampling of the window
# The game process is measured (llvmpipe renders in it, on all its threads); the X server's
# own copying of each frame to its screen is not.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
frames=${FRAMES:-600}
screen=${SCREEN:-1280x720}
binary="$build/solopool"
[ -x "$binary" ] || { echo "no $binary: build it first (cmake --build $build --target solopool)" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    display=:93
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/tmp/solopool-bench-xvfb.log 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=$display
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
fi
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy  # the mixer runs, no sound card needed

report=$(mktemp)
trap 'rm -f "$report"; [ -n "${xvfb:-}" ] && kill $xvfb 2>/dev/null || true' EXIT
printf '%-6s %-10s %7s %12s %12s %10s %12s\n' context screen frames "cpu ms/frm" "user+sys s" fps "peak RSS MB"
for context in gl gles; do
    flag=()
    [ "$context" = gles ] && flag=(--gles)
    /usr/bin/time -v "$binary" --scene GameScene --prefs :memory: --screen "$screen" --frames "$frames" \
        "${flag[@]}" >/dev/null 2>"$report"
    user=$(awk -F': ' '/User time/ {print $2}' "$report")
    sys=$(awk -F': ' '/System time/ {print $2}' "$report")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$report")
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$report")
    # Elapsed is [h:]m:ss.cc
    seconds=$(echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; print s }')
    awk -v c="$context" -v sc="$screen" -v f="$frames" -v u="$user" -v s="$sys" -v w="$seconds" -v r="$rss" \
        'BEGIN { printf "%-6s %-10s %7d %12.2f %12.2f %10.1f %12.1f\n", c, sc, f, (u + s) * 1000 / f, u + s, f / w, r / 1024 }'
done
