#!/usr/bin/env bash
# The test command: installs what is missing, builds everything and runs all tests.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
#   scripts/test.sh --tsan       ThreadSanitizer build with clang in build-tsan/
#   --werror (with any of the above) also turns compiler warnings into errors, as CI does;
#   further -D... arguments go to CMake (e.g. -DORMSVALE_BENCH=ON to build the benchmarks too).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

MODE=normal
WERROR=OFF
EXTRA_ARGS=()
for arg in "$@"; do
  case "$arg" in
    --sanitize) MODE=asan ;;
    --tsan) MODE=tsan ;;
    --werror) WERROR=ON ;;
    -D*) EXTRA_ARGS+=("$arg") ;;
    *)
      echo "usage: scripts/test.sh [--sanitize | --tsan] [--werror] [-DNAME=VALUE...]" >&2
      exit 2
      ;;
  esac
done

"$ROOT/scripts/install-deps.sh"
source "$ROOT/scripts/env.sh"

# Given every time, so that a build folder once configured by CI does not keep its choices.
CMAKE_ARGS=(-DORMSVALE_WERROR="$WERROR" -DORMSVALE_BENCH=OFF)
case "$MODE" in
  asan)
    BUILD_DIR="$ROOT/build-asan"
    # Leaks fail a test; the suppressions cover the platform's own libraries only.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    CMAKE_ARGS+=(-DORMSVALE_SANITIZE=ON)
    ;;
  tsan)
    BUILD_DIR="$ROOT/build-tsan"
    # The suppressions cover the platform's own libraries only; a race in our code is fixed.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/tsan.supp"
    CMAKE_ARGS+=(-DORMSVALE_TSAN=ON -DCMAKE_CXX_COMPILER=clang++)
    ;;
  *)
    BUILD_DIR="$ROOT/build"
    ;;
esac

"$ROOT/scripts/build.sh" "$BUILD_DIR" "${CMAKE_ARGS[@]}" "${EXTRA_ARGS[@]}"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)"
