#!/bin/bash
# Installs what is missing, builds, and runs the whole test suite (windows under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
bash scripts/build.sh
# Three at once on two cores: the black-box rounds mostly wait on the game's clock.
ctest --test-dir build --output-on-failure -j3 --timeout 300
