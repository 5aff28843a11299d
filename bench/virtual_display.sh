# Sourced by the window benchmarks: with no DISPLAY, starts Xvfb on a free display (it writes
# the number once it accepts clients) and exports DISPLAY; sets `xvfb` to its process for the
# caller's cleanup. Needs `work`, a scratch folder of the caller's.
use_virtual_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
}
