#!/bin/bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
# The game runs in build/game: a file or folder named on the command line is made
# absolute first, so that it is named from where the player stands. The argument after
# --replay, --verify-replay or --seed is a value even when it looks like an option; the
# one after --check-data is its folder unless it starts with '-'.
here=$(pwd)
args=()
previous=
for arg in "$@"; do
  case $previous in
    --replay|--verify-replay)
      [[ -z $arg || $arg == /* ]] || arg=${here%/}/$arg
      args+=("$arg")
      previous=
      continue
      ;;
    --seed)
      args+=("$arg")
      previous=
      continue
      ;;
    --check-data)
      [[ -z $arg || $arg == -* || $arg == /* ]] || arg=${here%/}/$arg
      ;;
  esac
  args+=("$arg")
  previous=$arg
done
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build/game
exec ./vornheld ${args[@]+"${args[@]}"}
