#!/usr/bin/env bash
# The local server under load: builds the load driver (Release, in build-bench/) and runs it twice
# against a real ormsvale-server process, first with well-behaved clients alone, then with the
# same clients and hostile traffic alongside (random frames and datagrams, oversized lengths and
# bodies, connections that never send, slow senders). Each run prints requests per second,
# latency percentiles and errors per kind, and the server's peak memory and open files; the
# script fails when a well-behaved request went unanswered or the server stopped.
#   scripts/load.sh [CLIENTS] [SECONDS_PER_RUN]     (50 clients for 60 s by default)
# LOAD_HOSTILE: threads of bad input (default 4). LOAD_FD_LIMIT: the server's limit of open files
# (default 1024, the usual default of a login shell). Further driver options in LOAD_ARGS.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
source "$ROOT/scripts/env.sh"
BUILD="$ROOT/build-bench"
BUILD_TYPE=Release BUILD_TARGETS="load_server ormsvale-server" "$ROOT/scripts/build.sh" "$BUILD" -DORMSVALE_BENCH=ON >/dev/null
CLIENTS="${1:-50}"
RUN_SECONDS="${2:-60}"
# shellcheck disable=SC2206 # LOAD_ARGS is a list of options
COMMON=(--clients "$CLIENTS" --seconds "$RUN_SECONDS" --server-fd-limit "${LOAD_FD_LIMIT:-1024}" ${LOAD_ARGS:-})
status=0
echo "== well-behaved clients alone"
"$BUILD/bench/load_server" "${COMMON[@]}" || status=1
echo
echo "== the same clients with hostile traffic alongside"
"$BUILD/bench/load_server" "${COMMON[@]}" --hostile "${LOAD_HOSTILE:-4}" || status=1
exit "$status"
