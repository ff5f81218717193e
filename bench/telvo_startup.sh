#!/usr/bin/env bash
# Launch to the first stage-select frame of telvo, on a private X server.
# Usage: bench/telvo_startup.sh [RUNS [OTHER_RUN_DIR]]  (OTHER_RUN_DIR: an older build's telvo run
# directory, measured in alternation with this one)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build/ci}"
"$root/scripts/with-xvfb" "$build/bench/telvo_startup" "${GAMES_DIR:-$root/build/games}/telvo" "${1:-9}" "${@:2}"
