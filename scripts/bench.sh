#!/bin/bash
# Builds and prints what one game tick costs in a long scripted fight (software OpenGL under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
cd build/game
../../tests/with-xvfb.sh ../bench_frames "${1:-1800}"
