#!/usr/bin/env bash
# Applies the project's code style (.clang-format) to every tracked C++ file.
#   scripts/format.sh           rewrite the files in place
#   scripts/format.sh --check   change nothing; list the files that differ and fail if any do
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t FILES < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror --style=file "${FILES[@]}"
else
  clang-format -i --style=file "${FILES[@]}"
fi
