#!/usr/bin/env bash
# The test command: installs what is missing, builds everything and runs all tests.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
source "$ROOT/scripts/env.sh"

if [ "${1:-}" = "--sanitize" ]; then
  BUILD_DIR="$ROOT/build-asan"
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  "$ROOT/scripts/build.sh" "$BUILD_DIR" -DORMSVALE_SANITIZE=ON
else
  BUILD_DIR="$ROOT/build"
  "$ROOT/scripts/build.sh" "$BUILD_DIR"
fi

cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)"
