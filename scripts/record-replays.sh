#!/bin/bash
# Records again the three rounds under tests/replays, for an intended change of
# gameplay (or a new version): every recorded round then diverges on purpose.
# Say in the commit why the rounds were recorded again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
cmake --build build -j2 --target record_rounds >/dev/null
version=$(build/game/vornheld --version | awk '{print $2}')
mkdir -p tests/replays
# The rounds are played from the game folder, where Data is.
cd build/game
../../tests/with-xvfb.sh ../record_rounds "$version" "$(cd ../../tests/replays && pwd)"
