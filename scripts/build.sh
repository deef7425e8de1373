#!/usr/bin/env bash
# Configures and builds into a folder: scripts/build.sh [BUILD_DIR] [extra cmake args...]
# BUILD_TYPE picks the CMake build type (Debug by default); BUILD_TARGETS, when set, the targets
# to build (all by default); BUILD_JOBS, the parallel jobs (every core by default).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"
shift || true
# ccache, where present, makes rebuilds after a rebase or in a second work tree cheap.
LAUNCHER=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
  export CCACHE_NOHASHDIR=1
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" "${LAUNCHER[@]}" "$@" >/dev/null
# shellcheck disable=SC2086 # BUILD_TARGETS is a list of names
cmake --build "$BUILD_DIR" -j"${BUILD_JOBS:-$(nproc)}" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
