#!/usr/bin/env bash
# Builds SDL2, SDL2_image, freetype, SDL2_ttf and SDL2_mixer for emscripten, static, from Debian's
# own source packages, into a cache folder (default .cache/web-sdl). Emscripten's SDL ports download
# from the internet; these come through apt like every other package. A finished cache is reused.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=$(realpath -m "${WEB_SDL_CACHE:-.cache/web-sdl}")
prefix=$cache/prefix
[ -f "$prefix/.complete" ] && exit 0

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
rm -rf "$cache"
mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial" "$cache/apt/sources" \
    "$cache/src" "$cache/build" "$prefix"

# The source lists of the archives this machine installs from, in a private apt configuration, so
# the system's own lists stay as they are.
grep -h -v '^#' /etc/apt/sources.list.d/*.sources 2>/dev/null | sed 's/^Types:.*/Types: deb-src/' \
    >"$cache/apt/sources/src.sources"
cat >"$cache/apt/apt.conf" <<CONF
Dir::State::Lists "$cache/apt/lists";
Dir::Cache "$cache/apt/cache";
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$cache/apt/sources";
CONF
export APT_CONFIG=$cache/apt/apt.conf
apt-get update -qq

# package name, the version wanted, the folder it unpacks to
fetch() {
    local package=$1 version
    (cd "$cache/src" && apt-get source -qq "$package" >/dev/null 2>&1) && return 0
    # The security archive may list a version its pool no longer has: take the one before it.
    for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | tail -n +2); do
        (cd "$cache/src" && apt-get source -qq "$package=$version" >/dev/null 2>&1) && return 0
    done
    echo "web_sdl: cannot fetch the source of $package" >&2
    return 1
}

build() {
    local name=$1
    shift
    local dir
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -n 1)
    echo "web_sdl: building $(basename "$dir")"
    emcmake cmake -S "$dir" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build/$name.log" 2>&1
    cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1
    cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1
}

for p in libsdl2 libsdl2-image freetype libsdl2-ttf libsdl2-mixer; do fetch "$p"; done

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_TEST=OFF
build libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Plain left-to-right Latin text: no shaping, so no harfbuzz.
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build libsdl2-mixer -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF

# The JSON library is headers only: a copy, so the web build sees no system headers.
cp -r /usr/include/nlohmann "$prefix/include/"

touch "$prefix/.complete"
echo "web_sdl: the SDL family is in $prefix"
