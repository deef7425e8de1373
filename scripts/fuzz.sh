#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer + UBSan) and runs each one
# for a short, bounded time from its seed corpus.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 20; FUZZ_BUILD_DIR overrides build-fuzz/)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_PER_TARGET="${1:-${FUZZ_SECONDS:-20}}"
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
source "$ROOT/scripts/env.sh"

CC=clang CXX=clang++ cmake -S "$ROOT/fuzz" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
for target in "$BUILD_DIR"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name="$(basename "$target")"
  mkdir -p "$WORK/$name"
  seeds="$ROOT/fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  echo "== $name (${SECONDS_PER_TARGET}s)"
  if ! "$target" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$BUILD_DIR/crash-$name-" "$WORK/$name" $seeds >"$WORK/$name.log" 2>&1; then
    tail -60 "$WORK/$name.log"
    echo "$name failed; the input is kept in $BUILD_DIR"
    exit 1
  fi
  grep -E "^Done|stat::number_of_executed_units" "$WORK/$name.log" | tail -1
done
