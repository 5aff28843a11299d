#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, if any is missing.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libbullet-dev libglm-dev libimgui-dev libfreetype-dev
    libstb-dev libsqlite3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libinih-dev
    libgl-dev libgles-dev libegl-dev libgl1-mesa-dri
    zlib1g-dev fonts-wqy-microhei fonts-dejavu-core
    clang libclang-rt-14-dev  # scripts/fuzz.sh: libFuzzer harnesses
    libc++-dev libc++abi-dev  # tests/stdlib: the shared generator against a second standard library
    xvfb xauth x11-utils  # x11-utils: xdpyinfo checks that the virtual display accepts clients
    time  # bench/measure_window.sh reads the game's CPU time and peak memory from /usr/bin/time
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "these Debian packages are missing; run as root or install them: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
