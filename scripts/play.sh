#!/usr/bin/env bash
# Sets up, builds and starts the game; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

# A window needs a display: say so now rather than after the first build.
needs_window=1
for arg in "$@"; do
  case "$arg" in
    --headless | --automation | --screenshot | --help | --version | --catalogue) needs_window=0 ;;
  esac
done
if [ "$needs_window" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "glimmerlo: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); to play" \
    "without a window run with --headless, or under xvfb-run" >&2
  exit 1
fi

bash scripts/setup.sh
bash scripts/build.sh
exec "${BUILD_DIR:-build}/glimmerlo" "$@"
