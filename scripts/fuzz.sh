#!/bin/bash
# Builds the libFuzzer targets (tests/fuzz) with clang and runs each for a while.
#   scripts/fuzz.sh [SECONDS [TARGET...]]   default 30 s each, every target
# New inputs go to build-fuzz/corpus/<target>; anything found is written to
# build-fuzz/findings/ and shown, and the script then exits non-zero.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-30}
shift || true
# One input taking longer than this (seconds) counts as a hang: a setting that takes
# seconds to read stalls start-up.
per_input_timeout=${FUZZ_INPUT_TIMEOUT:-3}

CC=clang CXX=clang++ cmake -S tests/fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null \
  || exit 1
cmake --build build-fuzz -j2 >build-fuzz/build.log 2>&1 || { tail -40 build-fuzz/build.log; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

# Long values are made here rather than kept in the repository: a number of 100 000
# digits, alone and as a setting. Nothing limits how long a line of Settings.ini is.
long=build-fuzz/long
mkdir -p "$long/parse_number" "$long/parse_int" "$long/settings"
digits=$(head -c 100000 /dev/zero | tr '\0' '7')
printf '%s' "$digits" >"$long/parse_number/digits"
printf '%s' "$digits" >"$long/parse_int/digits"
printf '[Display]\nWidth = %s\n' "$digits" >"$long/settings/long_width"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
failed=()
for t in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/$t
  work=build-fuzz/corpus/$t
  findings=build-fuzz/findings
  log=build-fuzz/$t.log
  mkdir -p "$work" "$findings"
  [ -d "$seeds" ] || { echo "fuzz $t: no seed corpus at $seeds"; failed+=("$t"); continue; }
  ./build-fuzz/fuzz_$t -max_total_time="$seconds" -timeout="$per_input_timeout" -close_fd_mask=1 \
    -artifact_prefix="$findings/$t-" -print_final_stats=1 "$work" "$seeds" \
    $( [ -d "$long/$t" ] && echo "$long/$t" ) >"$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  if [ $status -eq 0 ]; then
    echo "fuzz $t: clean, ${runs:-?} inputs in ${seconds} s, $cov"
  else
    failed+=("$t")
    echo "fuzz $t: FOUND A FAULT (exit $status); input saved as:"
    grep -h -o "Test unit written to .*" "$log" | sed 's/^/  /'
    grep -E -m1 -A25 "ERROR: |runtime error|ALARM|deadly signal" "$log" | sed 's/^/  | /'
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: faults found in: ${failed[*]} (logs in $root/build-fuzz/<target>.log)"
  exit 1
fi
echo "fuzz: every target ran clean"
