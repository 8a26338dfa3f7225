#!/usr/bin/env bash
# Fails, naming each place, when a source file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
git ls-files -z 'src/*' 'tests/*' 'bench/*' 'fuzz/*' 'server/*' |
    grep -zE '\.(c|cc|cpp|h|hpp)$' | xargs -0 clang-format --dry-run --Werror
echo "format: every file as clang-format makes it"
