#!/usr/bin/env bash
# Whole-process cost of the windowed game with Mesa's software renderer on a virtual display:
# CPU time per frame, frames per second and peak memory of "GameScene" at rest, on desktop GL
# and on GL ES. The frame loop holds 60 frames per second, so 60 is the ceiling.
#   bench/measure_window.sh                  # build/, 1280x720, 600 frames
#   BUILD=build-gl SCREEN=1920x1080 FRAMES=300 bench/measure_window.sh
#   SOLOPOOL_MSAA=4 bench/measure_window.sh  # force 4x multisampling (software renderers get none)
#   PEERS="billard-gl" bench/measure_window.sh   # peers to run beside it (default both, if installed)
#   FRAMES=120 SECONDS_STILL=6 bench/measure_window.sh   # a quicker run
#   SOLOPOOL_STILL_COPY=0 bench/measure_window.sh   # every frame drawn in full, no still copy
# Start-up (window, fonts, shaders, the scene) is measured apart by a one-frame run and taken
# out of the per-frame figures. Then, in the same run, each program sits still for SECONDS (8):
# the game in "GameScene" aiming (the marker blinking), the game in "MenuScene", and each open
# 3D pool game of Debian in its own first screen (billard-gl in a 4:3 window as wide as the
# game's, beside the game at that same size), and the CPU it takes over that time (from
# /proc, after a start-up of START seconds) and the frames it presents (the frame probe) are
# printed side by side, with the peak memory (VmHWM) each reached. The floor (build/solopool_floor:
# a window cleared and swapped 60 times a second, nothing more) runs beside them, and the game's
# CPU at rest is printed as a ratio to the floor's and to billard-gl's. The game process is
# measured (llvmpipe renders in it, on all its threads); the X server's own copying of each frame
# to its screen is not.
# CORE=2 pins every program to that core (as the figures in docs/ARCHITECTURE.md were taken).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
peers=${PEERS:-"billard-gl foobillardplus"}
seconds=${SECONDS_STILL:-8}
startSeconds=${START:-4}
frames=${FRAMES:-600}
screen=${SCREEN:-1280x720}
binary="$build/solopool"
[ -x "$binary" ] || { echo "no $binary: build it first (cmake --build $build --target solopool)" >&2; exit 1; }
# The probe is preloaded into programs started elsewhere: its path must be absolute.
probe="$(cd "$build" && pwd)/solopool_frame_probe.so"
floor="$build/solopool_floor"
pin=()
[ -n "${CORE:-}" ] && pin=(taskset -c "$CORE")

work=$(mktemp -d)
cleanup() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
. bench/virtual_display.sh  # (the working folder is the checkout)
use_virtual_display
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy  # the mixer runs, no sound card needed

# Runs the game for $1 frames with the extra flags; sets cpu (s), wall (s) and rss (KB).
measure() {
    local count=$1
    shift
    if ! "${pin[@]}" /usr/bin/time -v "$binary" --scene GameScene --prefs :memory: --screen "$screen" --frames "$count" "$@" \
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

# CPU (% of one core), frames per second and peak memory (MB) of a program sitting still: $1 is
# its name, the rest its command line. The CPU figure is kept in cpuOf[$1].
declare -A cpuOf
still() {
    local name=$1
    shift
    mkdir -p "$work/home"
    HOME="$work/home" USER=player FRAME_PROBE_OUT="$work/frames" LD_PRELOAD="$probe" "${pin[@]}" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$startSeconds"
    local t0 f0 t1 f1
    if [ ! -e "/proc/$pid/stat" ]; then
        printf '%-24s %10s %10s\n' "$name" "exited" "-"
        return
    fi
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    f0=$(awk '/^swaps/ {print $2}' "$work/frames" 2>/dev/null || echo 0)
    sleep "$seconds"
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo "$t0")
    f1=$(awk '/^swaps/ {print $2}' "$work/frames" 2>/dev/null || echo 0)
    local peak
    peak=$(awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null || echo "-")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    cpuOf[$name]=$(awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.2f", t / hz / s * 100 }')
    awk -v n="$name" -v c="${cpuOf[$name]}" -v s="$seconds" -v f="$((f1 - f0))" -v m="$peak" \
        'BEGIN { printf "%-30s %10.1f %10.1f %12s\n", n, c, f / s, m }'
}

# "a / b" of two programs' CPU, or "-" when either is missing or b took none.
ratio() {
    awk -v a="${cpuOf[$1]:-}" -v b="${cpuOf[$2]:-}" 'BEGIN { if (a == "" || b == "" || b + 0 <= 0) print "-"; else printf "%.2fx", a / b }'
}

if [ ! -e "$probe" ]; then
    echo "(no $probe: the still programs are left out; build the solopool_frame_probe target)"
else
    echo
    printf '%-30s %10s %10s %12s   (still for %s s, load %s)\n' program "cpu %" fps "peak MB" "$seconds" \
        "$(cut -d' ' -f1 /proc/loadavg)"
    [ -x "$floor" ] && still "floor" "$floor" --screen "$screen"
    still "solopool GameScene" "$binary" --scene GameScene --prefs :memory: --screen "$screen"
    still "solopool MenuScene" "$binary" --scene MenuScene --prefs :memory: --screen "$screen"
    # billard-gl opens a 4:3 window as wide as the eighth line of its settings file says (640
    # unless told), a file it writes with its defaults when it first starts. It is given the
    # game's width, and the game runs once more at the peer's size: the same pixels for both.
    width=${screen%x*}
    peerScreen="${width}x$((width * 3 / 4))"
    for p in $peers; do
        if [ ! -x "/usr/games/$p" ]; then
            echo "($p is not installed: left out)"
            continue
        fi
        if [ "$p" = billard-gl ]; then
            settings="$work/home/.BillardGL.conf.v7"
            mkdir -p "$work/home"
            HOME="$work/home" timeout 3 /usr/games/billard-gl >/dev/null 2>&1 || true
            if [ -s "$settings" ]; then
                sed -i "8s/.*/$width/" "$settings"
                [ -x "$floor" ] && still "floor $peerScreen" "$floor" --screen "$peerScreen"
                still "solopool GameScene $peerScreen" "$binary" --scene GameScene --prefs :memory: --screen "$peerScreen"
                still "billard-gl $peerScreen" "/usr/games/$p"
                continue
            fi
            echo "(billard-gl wrote no settings: it runs in its own window size)"
        fi
        still "$p" "/usr/games/$p"
    done
    echo
    echo "solopool GameScene at rest: $(ratio "solopool GameScene" floor) the floor ($screen)," \
        "$(ratio "solopool GameScene $peerScreen" "floor $peerScreen") the floor and" \
        "$(ratio "solopool GameScene $peerScreen" "billard-gl $peerScreen") billard-gl ($peerScreen)"
fi
