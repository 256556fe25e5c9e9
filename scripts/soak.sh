#!/bin/bash
# Builds the game and plays it under Xvfb with random input (default 600 s), printing
# resident memory, CPU share and machine load at start, middle and end, and whether
# the game crashed or hung.   scripts/soak.sh [SECONDS [SEED]]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
GAME_DIR="$(pwd)/build/game" SOURCE_DIR="$(pwd)" exec python3 tests/soak/soak.py "${1:-600}" ${2:+"$2"}
