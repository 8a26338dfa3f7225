#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (set
# SANITIZE_BUILD_DIR to change it) and runs them; any report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
# The benchmarks are not run here, so they are not built.
cmake -S . -B "$BUILD_DIR" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
GLIMMERLO_WERROR=ON GLIMMERLO_SANITIZE=ON bash scripts/build.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=$(nproc 2>/dev/null || echo 2)
cd "$BUILD_DIR"
ctest --output-on-failure -j "$jobs"
