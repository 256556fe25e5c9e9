#!/bin/bash
# Builds the game if needed and plays it under a private Xvfb to make the README's
# pictures: docs/screenshots/play.png (a fight) and docs/screenshots/gameover.png, and
# the menus after Game Over: docs/screenshots/menus-1024.png and menus-640.png.
# Needs the test packages: bash scripts/install-deps.sh --test
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
export GAME_DIR="$(pwd)/build/game" SOURCE_DIR="$(pwd)"
/usr/bin/python3 tools/screenshots/take.py docs/screenshots
/usr/bin/python3 tools/screenshots/menus.py docs/screenshots
