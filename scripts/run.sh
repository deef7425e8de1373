#!/usr/bin/env bash
# The run command: builds, starts the local server with demo data and the client against it.
#   scripts/run.sh [client options...]
# The server listens on the protocol's fixed TCP ports 55104 (IPv4) and 55106 (IPv6), where the
# client's first exchange goes; its other ports are free ones that the startup reply announces.
# Its data (SQLite, pictures) stays in build-run/server-data between runs; delete that folder
# for fresh demo data. Demo accounts: server/README.md.
# The client opens its window on the desktop's display. Without one (no DISPLAY, no
# WAYLAND_DISPLAY) it stops at once and says how to go on, unless QT_QPA_PLATFORM names a
# platform to use anyway (for example offscreen).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
if [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
  && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the client's window on (neither DISPLAY nor WAYLAND_DISPLAY is set):" \
    "run this on a desktop, start it under a virtual X server (xvfb-run -a bash scripts/run.sh)," \
    "or set QT_QPA_PLATFORM=offscreen to run it without a window." >&2
  exit 1
fi
source "$ROOT/scripts/env.sh" on-screen
# Only the two programs started here; the tests and benchmarks are built by scripts/test.sh.
BUILD_TYPE=RelWithDebInfo BUILD_TARGETS="ormsvale ormsvale-server" "$ROOT/scripts/build.sh" "$ROOT/build-run"

DATA="$ROOT/build-run/server-data"
mkdir -p "$DATA"
SERVER_OUT="$(mktemp)"
"$ROOT/build-run/server/ormsvale-server" --data "$DATA" --lan-dir "$ROOT/data" \
  --tcp-port 55104 --tcp6-port 55106 --host 127.0.0.1 >"$SERVER_OUT" 2>&1 &
SERVER_PID=$!
cleanup() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
  rm -f "$SERVER_OUT"
}
trap cleanup EXIT

READY=""
for _ in $(seq 1 100); do
  READY="$(grep -m1 '^ormsvale-server ready ' "$SERVER_OUT" || true)"
  [ -n "$READY" ] && break
  if ! kill -0 "$SERVER_PID" 2>/dev/null; then
    echo "ormsvale-server did not start:" >&2
    cat "$SERVER_OUT" >&2
    exit 1
  fi
  sleep 0.2
done
if [ -z "$READY" ]; then
  echo "ormsvale-server gave no ready line" >&2
  exit 1
fi
echo "$READY"
HTTP_PORT="$(sed -n 's/.* http=\([0-9]*\).*/\1/p' <<<"$READY")"

"$ROOT/build-run/src/ormsvale" --server 127.0.0.1 --http-port "$HTTP_PORT" "$@"
