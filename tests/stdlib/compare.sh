#!/usr/bin/env bash
# Builds tests/stdlib/RandomDraws.cpp with g++ on libstdc++ and with clang++ on libc++ (the web
# build's and the phones' library) and checks that the shared generator draws the same numbers
# under both. Exits 77 (skipped) where clang++ or libc++ is missing.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=("$source_dir/tests/stdlib/RandomDraws.cpp" "$source_dir/platform/device/Random.cpp")

if ! command -v clang++ >/dev/null || ! echo '#include <random>' | clang++ -stdlib=libc++ -x c++ -fsyntax-only - 2>/dev/null; then
    echo "skipped: clang++ with libc++ is not installed (Debian: clang libc++-dev libc++abi-dev)"
    exit 77
fi
g++ -std=c++20 -O2 -I"$source_dir" "${sources[@]}" -o "$work/libstdcxx"
clang++ -std=c++20 -O2 -stdlib=libc++ -I"$source_dir" "${sources[@]}" -o "$work/libcxx"

"$work/libstdcxx" > "$work/ours-libstdcxx.txt"
"$work/libcxx" > "$work/ours-libcxx.txt"
"$work/libstdcxx" --standard > "$work/std-libstdcxx.txt"
"$work/libcxx" --standard > "$work/std-libcxx.txt"
if cmp -s "$work/std-libstdcxx.txt" "$work/std-libcxx.txt"; then
    echo "note: the standard distributions agree here too"
else
    echo "the standard library's own distributions differ between the two (as expected):"
    diff "$work/std-libstdcxx.txt" "$work/std-libcxx.txt" | head -4 || true
fi
if ! diff -u "$work/ours-libstdcxx.txt" "$work/ours-libcxx.txt"; then
    echo "FAILED: the shared generator draws other numbers under libc++ than under libstdc++" >&2
    exit 1
fi
echo "the shared generator draws the same numbers under libstdc++ and libc++:"
cat "$work/ours-libstdcxx.txt"
