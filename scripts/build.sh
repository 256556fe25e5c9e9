#!/bin/bash
# Configures and builds into build/; the ready-to-run game lands in build/game.
# With CI=true (as .ci/run and CI services set it) a warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNHELD_WERROR=$werror >/dev/null
cmake --build build -j2
