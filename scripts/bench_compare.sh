#!/bin/bash
# This build beside older ones, run alternately and back to back, so that every
# figure meets the same machine: the heavy fight's whole tick (median, p95, and
# both against the run's own bare background frame, back to back and, where the
# build prints it, with the caches cooled first), the field scale's shares,
# and ordinary play's HUD FPS, at one size, each build in turn, several rounds.
# Usage: scripts/bench_compare.sh [--size WxH] [--rounds N] [--cores all|two|one] REV...
#   e.g. scripts/bench_compare.sh dc89034 9a06a78
# Each REV is checked out in build/compare/REV (a git worktree) and its own
# bench_frames built there; a fight older than a REV's bench may differ in size.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
size=1024x768
rounds=3
cores=all
ticks=600
seconds=20
revs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    *) revs+=("$1"); shift ;;
  esac
done
[ ${#revs[@]} -gt 0 ] || { echo "usage: $0 [--size WxH] [--rounds N] [--cores all|two|one] REV..." >&2; exit 2; }

bash scripts/build.sh >/dev/null
cmake --build build -j2 --target bench_frames >/dev/null
folders=("$root/build/game")
names=("this build ($(git rev-parse --short HEAD))")
for rev in "${revs[@]}"; do
  dir=$root/build/compare/$rev
  if [ ! -d "$dir" ]; then
    git worktree add --detach "$dir" "$rev" >/dev/null 2>&1
  fi
  (cd "$dir" && cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build build -j2 >/dev/null && cmake --build build -j2 --target bench_frames >/dev/null)
  folders+=("$dir/build/game")
  names+=("$rev")
done

export XVFB_SCREEN=1920x1080x24
case "$cores" in
  two) pin=(env LP_NUM_THREADS=2 taskset -c 0,1) ;;
  one) pin=(env LP_NUM_THREADS=0 taskset -c 0) ;;
  *) pin=() ;;
esac
echo "== $(date), $(nproc) cores, $size, renderer on $cores cores, $rounds rounds, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq 1 "$rounds"); do
  for i in "${!folders[@]}"; do
    cd "${folders[$i]}"
    out=$(BENCH_RENDER_SCALE=auto "$root/tests/with-xvfb.sh" "${pin[@]}" ../bench_frames fight "$ticks" "$size" noreplay 2>&1)
    # The tick against the same run's "background as drawn now" (every build prints that),
    # and against the same frame with the caches cooled first (where the build prints it).
    fight=$(echo "$out" | awk '/whole tick  / && !t { m = $4; p = $6; t = 1 }
      /as drawn now  / { b = $6; c = $10 }
      /field scale \(/ { sub(/.*ticks\): */, ""); s = $0 }
      END { printf "median %s p95 %s, background %s: %.2f / %.2f", m, p, b, m / b, p / b
            if (c != "") printf ", cooled %s: %.2f / %.2f", c, m / c, p / c
            printf "; scale %s", s }')
    play=$(BENCH_RENDER_SCALE=auto "$root/tests/with-xvfb.sh" "${pin[@]}" ../bench_frames play "$seconds" "$size" 2>&1 |
      grep 'HUD FPS' | awk '{print $8}')
    printf "round %d  %-22s fight whole tick (ms) %s; play HUD FPS median %s\n" "$round" "${names[$i]}" "$fight" "$play"
  done
done
