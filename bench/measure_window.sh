#!/usr/bin/env bash
# Whole-process cost of the windowed game with Mesa's software renderer on a virtual display:
# CPU time per frame, frames per second and peak memory of "GameScene" at rest, on desktop GL
# and on GL ES. The frame loop holds 60 frames per second, so 60 is the ceiling.
#   bench/measure_window.sh                  # build/, 1280x720, 600 frames
#   BUILD=build-gl SCREEN=1920x1080 FRAMES=300 bench/measure_window.sh
#   SOLOPOOL_MSAA=4 bench/measure_window.sh  # force 4x multisampling (software renderers get none)
# Start-up (window, fonts, shaders, the scene) is measured apart by a one-frame run and taken
# out of the per-frame figures. The game process is measured (llvmpipe renders in it, on all
# its threads); the X server's own copying of each frame to its screen is not.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
frames=${FRAMES:-600}
screen=${SCREEN:-1280x720}
binary="$build/solopool"
[ -x "$binary" ] || { echo "no $binary: build it first (cmake --build $build --target solopool)" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
fi
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy  # the mixer runs, no sound card needed

# Runs the game for $1 frames with the extra flags; sets cpu (s), wall (s) and rss (KB).
measure() {
    local count=$1
    shift
    if ! /usr/bin/time -v "$binary" --scene GameScene --prefs :memory: --screen "$screen" --frames "$count" "$@" \
        >/dev/null 2>"$work/time"; then
        echo "the game failed:" >&2
        cat "$work/time" >&2
        exit 1
    fi
    cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {print u + s}' "$work/time")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; print s}' "$work/time")
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
}

printf '%-6s %-10s %7s %10s %12s %8s %12s %10s\n' context screen frames "start s" "cpu ms/frame" fps "peak RSS MB" msaa
for context in gl gles; do
    flag=()
    [ "$context" = gles ] && flag=(--gles)
    measure 1 "${flag[@]}"
    startCpu=$cpu startWall=$wall
    measure "$frames" "${flag[@]}"
    awk -v c="$context" -v sc="$screen" -v f="$frames" -v sw="$startWall" -v sc0="$startCpu" -v cpu="$cpu" \
        -v w="$wall" -v r="$rss" -v m="${SOLOPOOL_MSAA:-auto}" \
        'BEGIN { n = f - 1; printf "%-6s %-10s %7d %10.2f %12.2f %8.1f %12.1f %10s\n", c, sc, f, sw, (cpu - sc0) * 1000 / n, n / (w - sw), r / 1024, m }'
done
