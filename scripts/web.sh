#!/usr/bin/env bash
# Builds the game for a browser into build-web/ (index.html, the game's .js and .wasm, and the
# pictures, sounds and fonts as packages the page fetches). The folder works from any static file
# server; with no game server behind it the game starts as it does offline.
#   --serve [PORT]  then serves it on 127.0.0.1:PORT (8080) with the reference server behind the
#                   same origin, until interrupted (WEB_SETTINGS: its settings file).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tree=${WEB_TREE:-build-web-tree}
site=${WEB_SITE:-build-web}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

serve=""
port=8080
if [ "${1:-}" = "--serve" ]; then
    serve=yes
    port=${2:-8080}
fi

# emscripten and the tools that unpack Debian's sources; chromium for the browser test.
packages=(emscripten dpkg-dev chromium python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

bash scripts/web_sdl.sh
mkdir -p "$tree"
emcmake cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DGLIMMERLO_RESOURCE_DIR=/resources \
    >"$tree/configure.log" 2>&1 || { cat "$tree/configure.log"; exit 1; }
cmake --build "$tree" -j "$jobs" --target glimmerlo ${WEB_TARGETS:-}

rm -rf "$site"
mkdir -p "$site"
cp web/index.html "$tree/glimmerlo.js" "$tree/glimmerlo.wasm" "$site/"
python3 scripts/web_packages.py resources "$site"
echo "web: the page is in $site/ ($(du -sh "$site" | cut -f1))"

[ -z "$serve" ] && exit 0
BUILD_DIR=${BUILD_DIR:-build} bash scripts/build.sh --target glimmerlo-server >/dev/null
# The site's own pages and the game's page, side by side in one folder for the reference server.
served=$site-served
rm -rf "$served"
cp -r server/site "$served"
cp -r "$site"/. "$served/"
[ "$port" = 0 ] || echo "web: open http://127.0.0.1:$port/index.html"
exec "${BUILD_DIR:-build}/server/glimmerlo-server" --port "$port" --files "$root/$served" \
    --settings "${WEB_SETTINGS:-server/settings.sample.json}" --social server/social.sample.json \
    --log "${TMPDIR:-/tmp}/glimmerlo-web-requests.log"
