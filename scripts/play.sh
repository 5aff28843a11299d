#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (see build/solopool --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target solopool
exec build/solopool "$@"
