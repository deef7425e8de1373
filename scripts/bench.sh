#!/usr/bin/env bash
# Runs the benchmarks of bench/ in an optimised build and prints one table: each figure with the
# baseline measured in the same run, their ratio and the target.
#   scripts/bench.sh [bench name filter]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
source "$ROOT/scripts/env.sh"
BUILD="$ROOT/build-bench"
BUILD_TYPE=Release "$ROOT/scripts/build.sh" "$BUILD" -DORMSVALE_BENCH=ON >/dev/null
FILTER="${1:-}"
OUT="$(mktemp)"
trap 'rm -f "$OUT"' EXIT
for program in "$BUILD"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name="$(basename "$program")"
  [ -n "$FILTER" ] && [[ "$name" != *"$FILTER"* ]] && continue
  echo "running $name" >&2
  "$program" | grep '^BENCH|' >>"$OUT" || echo "BENCH|$name failed|-|-|-|-|-|-|FAILED" >>"$OUT"
done
{
  echo "what|median|unit|baseline|baseline median|ratio|target|verdict"
  sed 's/^BENCH|//' "$OUT"
} | column -t -s '|'
