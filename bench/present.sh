#!/usr/bin/env bash
# The present path's figures, old and new side by side, on a private 1920x1080 X server (full
# screen is letterboxed there). Usage: bench/present.sh [OLD_GAMES_DIR]
# OLD_GAMES_DIR: run directories (virek/, tirowan/) built from an older commit; without it the old
# column is the same programs presenting through SDL's renderer (SDL_RENDER_DRIVER=opengl).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build/ci}"
XVFB_SCREEN=1920x1080x24 "$root/scripts/with-xvfb" "$build/bench/present_bench" \
  "$root/build/games" "$@"
