#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer + UBSan) and runs each one
# for a bounded time from its seed corpus.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# SECONDS_PER_TARGET defaults to 20; naming targets runs those alone. FUZZ_BUILD_DIR overrides
# build-fuzz/. FUZZ_WORK_DIR keeps the grown corpora and logs there (a campaign: minimise them
# with -merge=1 before adding new seeds to fuzz/corpus); by default they go to a temporary folder.
# FUZZ_PARALLEL runs that many targets at the same time (default 1); FUZZ_BUILD_JOBS limits the
# build (default: every core).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_PER_TARGET="${1:-${FUZZ_SECONDS:-20}}"
shift || true
ONLY=("$@")
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
PARALLEL="${FUZZ_PARALLEL:-1}"
source "$ROOT/scripts/env.sh"

LAUNCHER=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
  export CCACHE_NOHASHDIR=1
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$ROOT/fuzz" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"${FUZZ_BUILD_JOBS:-$(nproc)}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ -n "${FUZZ_WORK_DIR:-}" ]; then
  WORK="$FUZZ_WORK_DIR"
  mkdir -p "$WORK"
else
  WORK="$(mktemp -d)"
  trap 'rm -rf "$WORK"' EXIT
fi

targets=()
for target in "$BUILD_DIR"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name="$(basename "$target")"
  if [ ${#ONLY[@]} -gt 0 ] && [[ " ${ONLY[*]} " != *" $name "* ]]; then
    continue
  fi
  targets+=("$name")
done

# One target's run; its log is WORK/NAME.log, a crash input BUILD_DIR/crash-NAME-*.
run_one() {
  local name="$1"
  mkdir -p "$WORK/$name"
  local seeds="$ROOT/fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  "$BUILD_DIR/$name" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/crash-$name-" "$WORK/$name" $seeds >"$WORK/$name.log" 2>&1
}

# Executions, coverage (edges) and features of a run's last status line.
report() {
  local name="$1" status="$2"
  if [ "$status" -ne 0 ]; then
    tail -60 "$WORK/$name.log"
    echo "$name failed; the input is kept in $BUILD_DIR"
    return 1
  fi
  echo "== $name (${SECONDS_PER_TARGET}s) $(grep -E "^#[0-9]+" "$WORK/$name.log" | tail -1)"
}

failed=0
if [ "$PARALLEL" -le 1 ]; then
  for name in "${targets[@]}"; do
    status=0
    run_one "$name" || status=$?
    report "$name" "$status" || exit 1
  done
  exit 0
fi

declare -A running=() # pid -> target
for name in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$PARALLEL" ]; do
    status=0
    wait -n -p done_pid "${!running[@]}" || status=$?
    report "${running[$done_pid]}" "$status" || failed=1
    unset "running[$done_pid]"
  done
  run_one "$name" &
  running[$!]="$name"
done
for pid in "${!running[@]}"; do
  status=0
  wait "$pid" || status=$?
  report "${running[$pid]}" "$status" || failed=1
done
exit "$failed"
