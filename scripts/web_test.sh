#!/usr/bin/env bash
# The browser build's checks: the engine's tests that need no desktop under node, then the game
# played by touch in headless Chromium as a phone, against the reference server on the page's
# own origin. Screenshots go to build-web-shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${WEB_TREE:-build-web-tree}
site=${WEB_SITE:-build-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
start=$(date +%s)

# Built, then served on a free port: the server's first line is the port. The sample settings,
# without adverts: what the rotation shows over the title is not this test's business.
out=$(mktemp)
settings=$(mktemp --suffix=.json)
python3 - server/settings.sample.json "$settings" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings.update(ads_startup_chance=0, ads_interstitial_chance=0, ads_exit_chance=0)
json.dump(settings, open(sys.argv[2], "w"))
PY
WEB_SETTINGS=$settings WEB_TARGETS=engine_node_tests bash scripts/web.sh --serve 0 >"$out" 2>&1 &
served=$!
trap 'kill $served 2>/dev/null; rm -f "$out" "$settings"' EXIT
port=""
while [ -z "$port" ]; do
    if ! kill -0 "$served" 2>/dev/null; then
        cat "$out"
        echo "web_test: the web build or its server failed" >&2
        exit 1
    fi
    port=$(grep -m 1 -x '[0-9][0-9]*' "$out" || true)
    [ -n "$port" ] || sleep 1
done
grep -v -x '[0-9][0-9]*' "$out" || true

# Left to the desktop: the frame loop (in a browser it never returns, the page keeps it), sound
# (no audio device under node), the system's own name, what a test reads back from standard
# error (node's streams do not follow a redirected descriptor), the opener program, and the data
# folder's POSIX file rules (FIFOs, links, modes), which the browser's storage replaces.
desktop_only=(EngineFixture.RunLoopsUntilQuit 'SdlAudio.*' AudioFixture.MissingSoundIsNullWithAConsoleLine
    Device.DesktopReadsTheSystemAndTheLocale SceneFixture.RequestsDuringAChangeWaitAndBadNamesAreRefused
    ServicesFixture.DamagedNotificationFileStartsEmptyAndIsNotACrash
    ServicesFixture.AnAddressThatCannotBeOpenedIsToldOnce ServicesFixture.AnOpenerThatSucceedsIsNotAFailure
    ServicesFixture.DesktopLaunchPassesTheAddressAsOneArgument 'StorageTest.*' 'DataFolder*.*')
echo "web_test: engine tests under node"
(cd "$tree" && node --no-experimental-fetch engine_node_tests.js --gtest_brief=1 \
    --gtest_filter="-$(IFS=:; echo "${desktop_only[*]}")")

echo "web_test: the game in headless Chromium, served on port $port"
(cd tests/browser && npm install --no-audit --no-fund --loglevel=error >/dev/null)
node tests/browser/play.mjs "http://127.0.0.1:$port/index.html" build-web-shots
echo "web_test: done in $(($(date +%s) - start)) s"
