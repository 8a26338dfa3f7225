#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
GLIMMERLO_WERROR=ON bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j "$jobs"
