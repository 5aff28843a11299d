#!/usr/bin/env bash
# A long headless session: STROKES strokes (10,000 by default) of the real game scene in one
# process, matches reloaded as they end, played by the game's own player (--autoplay), or with
# PLAYER=script by a seeded input script of strokes turned any way at any power.
#   bench/soak.sh                    # 10,000 strokes of the game's own player, seed 1
#   STROKES=600 SEED=3 PLAYER=script bench/soak.sh
# Prints balls escaped (must be 0), the largest overlap of two balls (at most 0.05), the longest
# stroke to rest, and the resident memory at the start, after 100 strokes and at the end (growth
# after the first 100 strokes at most 1 MB); exit code 1 when a limit is broken.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
[ -x "$build/solopool_soak" ] || { echo "no $build/solopool_soak: build it first (cmake --build $build --target solopool_soak)" >&2; exit 1; }
exec "$build/solopool_soak" "${STROKES:-10000}" "${SEED:-1}" "${PLAYER:-autoplay}"
