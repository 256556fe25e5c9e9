#!/bin/bash
# Plays many rounds in one process and prints the resident memory after each (under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
cmake --build build -j2 --target rounds_memory >/dev/null
cd build/game
../../tests/with-xvfb.sh ../rounds_memory "${1:-20}"
