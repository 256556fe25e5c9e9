#!/bin/bash
# Configures and builds into build/; the ready-to-run game lands in build/game.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
