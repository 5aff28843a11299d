#!/usr/bin/env bash
# A long headless session: STROKES strokes (10,000 by default) of the real game scene in one
# process through a seeded input script of varied strokes, matches reloaded as they end.
#   bench/soak.sh                    # 10,000 strokes, seed 1 (about a quarter of an hour)
#   STROKES=600 SEED=3 bench/soak.sh
# Prints balls escaped (must be 0), the largest overlap of two balls (at most 0.05), the longest
# stroke to rest, and the resident memory at the start, after 100 strokes and at the end (growth
# after the first 100 strokes at most 1 MB); exit code 1 when a limit is broken.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
[ -x "$build/solopool_soak" ] || { echo "no $build/solopool_soak: build it first (cmake --build $build --target solopool_soak)" >&2; exit 1; }
exec "$build/solopool_soak" "${STROKES:-10000}" "${SEED:-1}"
