#!/usr/bin/env bash
# Configures and builds into build/ (set BUILD_DIR to change it, JOBS for fewer compilers at once;
# arguments go to cmake --build, e.g. --target glimmerlo-server). GLIMMERLO_WERROR=ON makes warnings
# errors, GLIMMERLO_SANITIZE=ON builds with the address and undefined-behaviour checks; either stays
# as the folder last had it when unset.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
options=()
[ -n "${GLIMMERLO_WERROR:-}" ] && options+=(-DGLIMMERLO_WERROR="$GLIMMERLO_WERROR")
[ -n "${GLIMMERLO_SANITIZE:-}" ] && options+=(-DGLIMMERLO_SANITIZE="$GLIMMERLO_SANITIZE")
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build_dir" -j "$jobs" "$@"
