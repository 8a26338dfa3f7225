#!/usr/bin/env bash
# Builds a fuzz target with clang and libFuzzer (address and undefined-behaviour checks on) and runs
# it: bash scripts/fuzz.sh [settings_answer|saved_documents|json_text] [seconds, default 600] [jobs, default 1].
# New inputs go to build-fuzz/corpus/TARGET; the saved corpus in fuzz/corpus/TARGET is read too.
# Leak checks are off: one App serves the whole run, and its scripted network keeps every request.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-settings_answer}
seconds=${2:-600}
jobs=${3:-1}
if ! command -v clang++ >/dev/null; then
    echo "clang++ is not installed (apt-get install clang); the fuzz targets need it" >&2
    exit 1
fi
build_dir=${BUILD_DIR:-build-fuzz}
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DGLIMMERLO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" --target "${target}_fuzzer"
mkdir -p "$build_dir/corpus/$target"
export SDL_AUDIODRIVER=dummy
parallel=()
if [ "$jobs" -gt 1 ]; then parallel=(-jobs="$jobs" -workers="$jobs"); fi
"$build_dir/fuzz/${target}_fuzzer" -max_total_time="$seconds" "${parallel[@]}" -rss_limit_mb=2048 \
    -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$build_dir/$target-" \
    "$build_dir/corpus/$target" "fuzz/corpus/$target"
