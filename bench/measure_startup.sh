#!/usr/bin/env bash
# Start-up of the windowed game beside the open 3D pool games of Debian, in one run, under Mesa's
# software renderer on a virtual display: the wall time from starting the process to its first
# frame on the screen ("first") and to its first frame that shows a pool table ("table": a
# loading screen is no table). Runs are interleaved, game and peers in turn, so a busy machine
# slows them alike; the median of RUNS runs is printed (the first run of each only warms the
# disk and the shader cache and is not counted).
#   bench/measure_startup.sh                 # build/, 1280x720, 7 runs
#   RUNS=11 SCREEN=1920x1080 bench/measure_startup.sh
#   PEERS="billard-gl" bench/measure_startup.sh
# Peers (apt-get install billard-gl foobillardplus) run with their own default window size and a
# fresh home folder; missing ones are left out. Frames are seen by build/solopool_frame_probe.so.
# Below the table, the medians of the game's own start-up line: where its time went, from asking
# for the window to the first frame drawn (before that: the process's own start; after it: the
# buffer swap).
# The floor (build/solopool_floor: an SDL 2 + OpenGL 3.3 window cleared to green and swapped)
# runs beside them, and the game's first table frame is printed as a ratio to the floor's first
# frame. CORE=2 pins every program to that core.
# NICE=-10 runs every program at that priority (as root), which shields the figures from other
# work on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-7}
screen=${SCREEN:-1280x720}
peers=${PEERS:-"billard-gl foobillardplus"}
nice=${NICE:-0}
binary="$build/solopool"
floor="$build/solopool_floor"
pin=()
[ -n "${CORE:-}" ] && pin=(taskset -c "$CORE")
# The probe is preloaded into programs started elsewhere: its path must be absolute.
probe="$(cd "$build" 2>/dev/null && pwd)/solopool_frame_probe.so"
for f in "$binary" "$probe"; do
    [ -e "$f" ] || { echo "no $f: build it first (cmake --build $build)" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
. bench/virtual_display.sh  # (the working folder is the checkout)
use_virtual_display
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
mkdir -p "$work/home"

# The command line of a program by its short name.
command_of() {
    case $1 in
    solopool) echo "$binary --scene GameScene --prefs :memory: --screen $screen" ;;
    floor) echo "$floor --screen $screen" ;;
    *) echo "/usr/games/$1" ;;
    esac
}
programs=(solopool)
[ -x "$floor" ] && programs+=(floor)
for p in $peers; do
    if [ -x "/usr/games/$p" ]; then programs+=("$p"); else echo "($p is not installed: left out)" >&2; fi
done

# One start of $1 until its first table frame; appends "first table" in ms to $work/$1.
start_once() {
    local name=$1 out="$work/probe" started
    rm -f "$out"
    started=$(date +%s%N)
    # shellcheck disable=SC2046
    HOME="$work/home" USER=player FRAME_PROBE_OUT="$out" FRAME_PROBE_EXIT=table LD_PRELOAD="$probe" \
        nice -n "$nice" "${pin[@]}" timeout 30 $(command_of "$name") >"$work/said" 2>&1 || true
    if [ "$name" = solopool ]; then grep -h '^start-up:' "$work/said" >>"$work/phases" || true; fi
    awk -v s="$started" '/^first/ {f = $2} /^table/ {t = $2} END {
        if (f > 0 && t > 0) printf "%.1f %.1f\n", (f - s) / 1e6, (t - s) / 1e6 }' "$out" 2>/dev/null >>"$work/$name"
}

for name in "${programs[@]}"; do start_once "$name"; : >"$work/$name"; done  # warm-up
: >"$work/phases"
for _ in $(seq "$runs"); do
    for name in "${programs[@]}"; do start_once "$name"; done
done

median() { sort -n | awk '{v[NR] = $1} END { if (NR == 0) print "-"; else printf "%.0f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-16s %5s %14s %14s   (%s, load %s)\n' program runs "first ms" "table ms" "$screen for solopool" "$(cut -d' ' -f1 /proc/loadavg)"
for name in "${programs[@]}"; do
    printf '%-16s %5d %14s %14s\n' "$name" "$(wc -l <"$work/$name")" \
        "$(cut -d' ' -f1 "$work/$name" | median)" "$(cut -d' ' -f2 "$work/$name" | median)"
done
# "start-up: window 120 ms, renderer 18 ms, ..." into one median for each step.
if [ -s "$work/phases" ]; then
    printf 'solopool, from asking for the window:'
    sed -e 's/^start-up: //' -e 's/;.*//' "$work/phases" | tr ',' '\n' | sed 's/^ *//' |
        awk '{ ms = $(NF - 1); $NF = ""; $(NF - 1) = ""; sub(/ +$/, ""); v[$0] = v[$0] " " ms; if (!($0 in seen)) { seen[$0] = 1; order[++n] = $0 } }
             END { for (i = 1; i <= n; ++i) print order[i] "\t" v[order[i]] }' |
        while IFS=$'\t' read -r step values; do
            printf ' %s %s ms,' "$step" "$(echo "$values" | tr ' ' '\n' | grep . | median)"
        done | sed 's/,$//'
    echo
fi
if [ -s "$work/floor" ] && [ -s "$work/solopool" ]; then
    awk -v t="$(cut -d' ' -f2 "$work/solopool" | median)" -v f="$(cut -d' ' -f1 "$work/floor" | median)" \
        'BEGIN { if (f > 0) printf "solopool first table frame: %.2fx the floor'"'"'s first frame\n", t / f }'
fi
