#!/bin/bash
# Builds the game with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# (clang, build-asan/) and runs the unit tests, the drawing tests and a short busy game
# (tests/sanitize/play.py) under them. Passes only with zero sanitizer reports.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# With CI=true a warning fails the build, as in scripts/build.sh.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
CC=clang CXX=clang++ cmake -S . -B build-asan -DVORNHELD_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNHELD_WERROR=$werror >/dev/null || exit 1
# The tools too: no other build of .ci/run compiles them.
cmake --build build-asan -j2 --target vornheld unit_tests gfx_tests gamedata translations \
  bench_frames scene_demo rounds_memory record_rounds \
  >build-asan/build.log 2>&1 || { tail -40 build-asan/build.log; exit 1; }

reports=$root/build-asan/reports
rm -rf "$reports"
mkdir -p "$reports"
# Every report lands in a file of its own (name.pid), whoever swallows stderr.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"

failed=()
step() {
  local name=$1
  shift
  local log=$root/build-asan/$name.log
  local start=$SECONDS
  "$@" >"$log" 2>&1
  local status=$?
  if [ $status -eq 0 ]; then
    echo "sanitize $name: exit 0 ($((SECONDS - start)) s); $(grep -E '^\[  PASSED  \]|passed, ' "$log" | tail -1)"
  else
    failed+=("$name")
    echo "sanitize $name: FAILED with exit $status ($((SECONDS - start)) s), last lines of $log:"
    tail -30 "$log" | sed 's/^/  | /'
  fi
}

cd build-asan/game
step unit ../unit_tests
step gfx "$root/tests/with-xvfb.sh" ../gfx_tests
step play env GAME_DIR="$root/build-asan/game" SOURCE_DIR="$root" \
  python3 "$root/tests/sanitize/play.py"
cd "$root"
sed -n '/^input seed\|^weapons fired\|^no crate\|^Game Over after/p' build-asan/play.log \
  | sed 's/^/  play: /'

shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -ne 0 ]; then
  echo "sanitize: ${#found[@]} sanitizer report(s):"
  for f in "${found[@]}"; do
    echo "== $f"
    head -60 "$f"
  done
  exit 1
fi
if [ ${#failed[@]} -ne 0 ]; then
  echo "sanitize: failed steps: ${failed[*]}"
  exit 1
fi
echo "sanitize: unit, drawing and play runs clean, zero sanitizer reports"
