#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (see build/solopool --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target solopool
# The menus are not built yet, so a plain start goes straight to a match; any flags given are
# passed as they are (build/solopool alone opens the menu scene).
if [ $# -eq 0 ]; then
    exec build/solopool --scene GameScene
fi
exec build/solopool "$@"
