#!/usr/bin/env bash
# Builds the game for the web: WebAssembly on WebGL 2, a page to open in a phone's browser.
#
#   scripts/web.sh                 install what is missing, build the libraries once, build the page
#   scripts/web.sh --serve [PORT]  serve build-web/ on 127.0.0.1 (default port 8080)
#   scripts/web.sh --tests         also build the test suites for node
#
# The libraries (SDL2, SDL2_mixer, Bullet, FreeType, SQLite, Dear ImGui, inih, GoogleTest) are
# built from Debian's source packages with emscripten into a cache outside the tree
# (SOLOPOOL_WEB_CACHE, by default ~/.cache/solopool-web); a library is built again only when its
# Debian version changes. The page goes to build-web/ (SOLOPOOL_WEB_BUILD to put it elsewhere).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${SOLOPOOL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/solopool-web}
out=${SOLOPOOL_WEB_BUILD:-$root/build-web}
jobs=${JOBS:-4}
all_jobs=$jobs
tests=OFF

serve() {
    local port=${1:-8080}
    [ -f "$out/index.html" ] || { echo "no page in $out: run scripts/web.sh first" >&2; exit 1; }
    echo "serving $out on http://127.0.0.1:$port/"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
}

while [ $# -gt 0 ]; do
    case $1 in
        --serve) shift; serve "${1:-}" ;;
        --tests) tests=ON ;;
        -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
    shift
done

# --- Debian packages: the desktop build's (for the asset generator), emscripten, the browser ---
scripts/deps.sh
packages=(emscripten dpkg-dev python3 chromium pngquant fonttools)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "$1; run as root or do it by hand" >&2
        exit 1
    fi
}
if [ ${#missing[@]} -gt 0 ]; then
    need_root "these Debian packages are missing: ${missing[*]}"
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages come from the same mirror as the binary ones: a deb-src line beside each deb line.
if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx Sources; then
    need_root "apt has no deb-src line to fetch source packages from"
    src_list=/etc/apt/sources.list.d/solopool-deb-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$src_list"
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${src_list%.sources}.list"
    fi
    apt-get -o DPkg::Lock::Timeout=900 update -qq
fi

# emscripten's JavaScript tools need Debian's node modules (acorn) whichever node runs them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the libraries, from Debian's source packages, into the cache ---
prefix=$cache/prefix
mkdir -p "$cache/src" "$cache/build" "$prefix/include" "$prefix/lib" "$cache/stamps"

source_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -1; }

# Unpacks source package $1 (version $2) into the cache once; prints its folder.
fetch_source() {
    local pkg=$1 version=$2 dir=$cache/src/$1-$2
    if [ ! -d "$dir" ]; then
        local tmp
        tmp=$(mktemp -d "$cache/src/.fetch-XXXXXX")
        (cd "$tmp" && apt-get source -qq "$pkg=$version" >&2) || { rm -rf "$tmp"; return 1; }
        mv "$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
        rm -rf "$tmp"
    fi
    echo "$dir"
}

# Builds library $1 from source package $2 with function build_$1 unless the stamp says this
# version is built already.
dependency() {
    local name=$1 pkg=$2 version stamp=$cache/stamps/$1
    version=$(source_version "$pkg")
    [ -n "$version" ] || { echo "apt knows no source package $pkg" >&2; exit 1; }
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then return; fi
    echo "building $name $version"
    local src
    src=$(fetch_source "$pkg" "$version")
    rm -rf "$cache/build/$name"
    mkdir -p "$cache/build/$name"
    "build_$name" "$src" "$cache/build/$name" >"$cache/build/$name.log" 2>&1 ||
        { tail -30 "$cache/build/$name.log" >&2; echo "building $name failed; log: $cache/build/$name.log" >&2; exit 1; }
    echo "$version" >"$stamp"
}

cmake_dep() {
    local src=$1 build=$2
    shift 2
    emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$build" -j "$jobs"
    cmake --install "$build"
}

build_sdl2() {
    cmake_dep "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}
build_sdl2_mixer() {
    # The game's sounds are WAV files; no other decoder is needed.
    cmake_dep "$1" "$2" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$prefix" -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF
}
build_bullet() {
    cmake_dep "$1" "$2" -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
        -DUSE_DOUBLE_PRECISION=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
}
build_freetype() {
    cmake_dep "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON
}
build_googletest() {
    cmake_dep "$1" "$2" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
}
build_sqlite3() {
    # The amalgamation is generated by host tools, then compiled for the web: one thread, no
    # loadable extensions.
    local src=$1 build=$2
    (cd "$build" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h)
    emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_MEMSTATUS=0
    emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
    cp "$build/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$build/sqlite3.h" "$prefix/include/"
}
build_imgui() {
    # The core and the FreeType font builder (what Debian's libimgui-dev carries and the game uses).
    local src=$1 build=$2
    mkdir -p "$prefix/include/imgui"
    for f in "$src"/imgui*.cpp "$src/misc/freetype/imgui_freetype.cpp"; do
        em++ -std=c++17 -O2 -c "$f" -o "$build/$(basename "$f" .cpp).o" -I"$src" -I"$prefix/include/freetype2"
    done
    emar rcs "$prefix/lib/libimgui.a" "$build"/*.o
    cp "$src"/*.h "$src/misc/freetype/imgui_freetype.h" "$prefix/include/imgui/"
}
build_inih() {
    local src=$1 build=$2
    emcc -O2 -c "$src/ini.c" -o "$build/ini.o"
    emar rcs "$prefix/lib/libinih.a" "$build/ini.o"
    cp "$src/ini.h" "$prefix/include/"
}
# The mirror may lack libinih's source files (its .dsc is there, its tarballs were not kept):
# then the reader in packaging/web/inih, with the same interface and behaviour, stands in.
dependency_inih() {
    local version stamp=$cache/stamps/inih
    version=$(source_version libinih)
    if (fetch_source libinih "$version" >/dev/null 2>&1); then
        dependency inih libinih
    elif [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "stand-in $(sha1sum <"$root/packaging/web/inih/ini.c")" ]; then
        echo "libinih $version: its source is not on the mirror; using packaging/web/inih"
        mkdir -p "$cache/build/inih"
        build_inih "$root/packaging/web/inih" "$cache/build/inih"
        echo "stand-in $(sha1sum <"$root/packaging/web/inih/ini.c")" >"$stamp"
    fi
}

# Chains of libraries that need the one before, built side by side (configuring, which is most
# of the time, runs one check after another).
chain() {
    for d in "$@"; do
        if [ "$d" = inih ]; then dependency_inih; else dependency "${d%%:*}" "${d##*:}"; fi
    done
}
chains=("sdl2:libsdl2 sdl2_mixer:libsdl2-mixer" "freetype:freetype imgui:imgui" "bullet:bullet"
    "sqlite3:sqlite3 inih")
[ "$tests" = ON ] && chains+=("googletest:googletest")
jobs=$(((jobs + ${#chains[@]} - 1) / ${#chains[@]}))
pids=()
for c in "${chains[@]}"; do
    # shellcheck disable=SC2086
    chain $c &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ $failed = 0 ] || exit 1
# Header-only libraries: the headers of Debian's -dev packages as they are, each in a folder of
# its own so a target sees only those it asks for.
for p in libglm-dev:glm libstb-dev:stb libcli11-dev:CLI; do
    version=$(dpkg-query -W -f='${Version}' "${p%%:*}")
    name=${p##*:}
    stamp=$cache/stamps/$name
    if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$version" ]; then
        rm -rf "${prefix:?}/headers/$name"
        mkdir -p "$prefix/headers/$name"
        cp -r "/usr/include/$name" "$prefix/headers/$name/"
        echo "$version" >"$stamp"
    fi
done

# --- the game's assets, made by the desktop build's generator, pictures made smaller ---
# The generator and its icons are the desktop build's (build/); the web packs them, with each
# picture quantised to a palette (pngquant; unchanged where that would not make it smaller), kept
# in the cache by content so only a changed picture is done again.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$all_jobs" --target generated_assets
assets=$out/assets-packed
mkdir -p "$assets" "$cache/pictures"
rm -f "$assets"/*
for f in build/assets/*; do
    name=$(basename "$f")
    if [ "${f##*.}" = png ]; then
        small=$cache/pictures/$(sha1sum <"$f" | cut -c1-40).png
        if [ ! -f "$small" ]; then
            pngquant --quality 65-95 --speed 3 --skip-if-larger --output "$small.tmp" -- "$f" 2>/dev/null ||
                cp "$f" "$small.tmp"
            mv "$small.tmp" "$small"
        fi
        cp "$small" "$assets/$name"
    else
        cp "$f" "$assets/$name"
    fi
done
# The font is the Chinese one cut to the game's texts (tools/fontcut, SOLOPOOL_CUT_FONT); it
# holds the Latin letters too. SOLOPOOL_WEB_FONTS adds system fonts at their paths.
fonts=${SOLOPOOL_WEB_FONTS:-}

# The tests under node read the generated assets beside their build, as the desktop's do.
mkdir -p "$out/assets"
cp build/assets/* "$out/assets/"

# --- the page ---
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLOPOOL_WEB_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DGTest_DIR="$prefix/lib/cmake/GTest" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DSOLOPOOL_GENERATE_ASSETS=OFF -DSOLOPOOL_BENCH=OFF -DSOLOPOOL_TESTS=$tests -DSOLOPOOL_CUT_FONT=ON \
    -DSOLOPOOL_WEB_ASSETS="$assets" -DSOLOPOOL_WEB_FONTS="$fonts" -DSOLOPOOL_WEB_ICONS="$root/build/icons/hicolor" \
    >/dev/null
cmake --build "$out" -j "$all_jobs" --target solopool
[ "$tests" = ON ] && cmake --build "$out" -j "$all_jobs"
echo "the page: $out/index.html (scripts/web.sh --serve to open it)"
for f in index.html solopool.js solopool.wasm solopool.data; do
    printf '  %-14s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$out/$f")" "$(gzip -9c "$out/$f" | wc -c)"
done
