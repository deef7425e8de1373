#!/usr/bin/env bash
# The run command: builds, starts the local server with demo data and the client against it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
BUILD_TYPE=RelWithDebInfo "$ROOT/scripts/build.sh" "$ROOT/build-run"
exec "$ROOT/build-run/src/ormsvale" "$@"
