#!/bin/bash
# Builds and prints what the game costs, all under Xvfb with Mesa's software OpenGL:
#   the heavy scripted fight (draw, update, tick; the same frames replayed as bare
#   Allegro calls; drawn area), ordinary play paced at 60 Hz (the HUD's FPS),
#   updateSprites at 1 000 / 5 000 / 20 000 sprites, memory around the tank's
#   destruction, start-up to the first frame, and the files the running game
#   opens or lists while it fights (strace).
# The fight and the play run at 1024 x 768 and at 1920 x 1080 (as shipped, the
# render scale auto, and with the field at full resolution), back to back, with
# the renderer on every core, on two and on one; each fight is given as a ratio to
# a bare background frame of the same run. Then the automatic scale's settling.
# Usage: scripts/bench.sh [fight ticks, default 1800] [play seconds, default 60]
#        scripts/bench.sh probe   (only the last step; GAME_BINARY=path probes another build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/build.sh >/dev/null
cmake --build build -j2 --target bench_frames >/dev/null
cc -O2 -shared -fPIC -o build/first_frame_shim.so tools/bench/first_frame_shim.c -ldl

only_probe=false
if [ "${1:-}" = probe ]; then only_probe=true; shift; fi
ticks=${1:-1800}
seconds=${2:-60}
xvfb=$root/tests/with-xvfb.sh
# A screen big enough for a full-HD window.
export XVFB_SCREEN=1920x1080x24
quiet() { grep -v -e '^Loaded ' -e '^Loading ' -e "couldn't be loaded" -e '^Warning: ' -e '^!' || true; }

echo "== $(date), $(nproc) cores, uptime: $(uptime)"
cd build/game
if ! $only_probe; then
# The renderer's threads: all of this machine's, two cores (the size the project's
# machines are given), and one core, where a bare full-HD frame costs 7-10 ms as on
# the slow software renderers the render scale is for. Xvfb keeps to cores of its own.
cores_all() { "$@"; }
cores_two() { LP_NUM_THREADS=2 taskset -c 0,1 "$@"; }
cores_one() { LP_NUM_THREADS=0 taskset -c 0 "$@"; }
xserver() {
  if [ "$1" != cores_all ] && [ "$(nproc)" -ge 4 ]; then
    taskset -c 2-$(($(nproc) - 1)) "$xvfb" "$@"
  else
    "$xvfb" "$@"
  fi
}
export -f cores_all cores_two cores_one
# The lines that judge a run: the tick beside the bare background frame, the scale.
judged() { grep -E -e '^Heavy fight' -e 'field scale' -e 'whole tick  ' -e 'as drawn now' \
  -e 'half field' -e 'whole tick /' -e 'stall at' -e 'texture changes' -e 'area handed' || true; }
for cores in all two one; do
  # Each size as shipped (render scale auto), and full HD with the field at full size.
  # The bare-call replays only at 1024 x 768 on every core: at full HD they take minutes.
  for size in "1024x768 auto" "1920x1080 auto noreplay" "1920x1080 1 noreplay"; do
    set -- $size
    replays=${3:-}
    [ "$cores" != all ] && replays=noreplay
    echo "== fight at $1, render scale $2, renderer on $cores cores (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    if [ "$cores" = all ]; then
      BENCH_RENDER_SCALE=$2 xserver cores_$cores ../bench_frames fight "$ticks" "$1" $replays | quiet
    else
      BENCH_RENDER_SCALE=$2 xserver cores_$cores ../bench_frames fight "$ticks" "$1" $replays | quiet | judged
    fi
  done
  for size in 1024x768 1920x1080; do
    echo "== play at $size, render scale auto, renderer on $cores cores (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    BENCH_RENDER_SCALE=auto xserver cores_$cores ../bench_frames play "$seconds" "$size" | quiet
  done
done
# Whether the automatic scale settles where the drawing is late at full size: three
# runs of one fight end at one scale; a 2 s stall in the middle moves it briefly.
for run in 1 2 3; do
  echo "== settling, run $run: fight at 1920x1080, render scale auto, renderer on one core"
  BENCH_RENDER_SCALE=auto xserver cores_one ../bench_frames fight "$ticks" 1920x1080 noreplay \
    $([ $run = 3 ] && echo stall) | quiet | judged
done
../bench_frames sprites | quiet
# Instructions do not depend on the load: the same updates counted by callgrind.
if command -v valgrind >/dev/null; then
  echo "updateSprites instructions per call (callgrind, 70 calls each):"
  for n in 1000 5000 20000; do
    ir=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "--toggle-collect=updateSprites*" \
      ../bench_frames sprites "$n" 20 2>&1 | sed -n 's/.*Collected : //p')
    echo "  $n sprites: $((ir / 70)) instructions, $((ir / 70 / n)) a sprite"
  done
fi
"$xvfb" ../bench_frames tankend | quiet
fi

# The real binary in a scratch folder: time to its first frame, then a fight
# with the files it opens watched once everything has been seen once.
probe() {
  local dir pid win start first
  dir=$(mktemp -d)
  cp -r "$root/build/game/Data" "$root/build/game/Settings.ini" "$dir/"
  cd "$dir"
  start=$(date +%s.%N)
  LD_PRELOAD="$root/build/first_frame_shim.so" "${GAME_BINARY:-$root/build/game/vornheld}" >stdout.txt 2>stderr.txt &
  pid=$!
  for _ in $(seq 1 100); do
    grep -q "first frame at" stderr.txt 2>/dev/null && break
    sleep 0.05
  done
  first=$(sed -n 's/^first frame at //p' stderr.txt)
  echo "Start-up to first frame (real binary, load average $(cut -d' ' -f1-3 /proc/loadavg)):" \
    "$(awk "BEGIN { printf \"%.3f\", $first - $start }") s"

  win=""
  for _ in $(seq 1 50); do
    win=$(xdotool search --onlyvisible --name '^Vornheld$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
  done
  xdotool windowfocus --sync "$win"
  xdotool mousemove --window "$win" 700 300
  # Drive in circles, boost, fire both buttons: jeeps come, burn and blow up.
  xdotool keydown w keydown d keydown Shift_L mousedown 1 mousedown 3
  local warm=25 watch=15
  sleep "$warm"
  # Every thread of the game, the renderer's and the audio's as well.
  strace -f -e trace=openat,open,getdents64 $(for t in /proc/"$pid"/task/*; do echo "-p ${t##*/}"; done) \
    -o trace.txt 2>strace_err.txt &
  local tracer=$!
  for i in $(seq 1 "$watch"); do
    xdotool mousemove --window "$win" $((300 + (i % 4) * 150)) $((200 + (i % 3) * 150))
    sleep 1
  done
  kill -INT "$tracer" 2>/dev/null || true
  wait "$tracer" 2>/dev/null || true
  xdotool mouseup 1 mouseup 3 keyup Shift_L keyup d keyup w
  local calls files
  calls=$(grep -c -E 'openat\(|open\(|getdents64\(' trace.txt || true)
  echo "strace attached to $(grep -c 'attached' strace_err.txt || true) threads of the game"
  echo "Files opened or folders listed by the running game in ${watch} s of fighting, after" \
    "${warm} s of warm-up (strace -p): $calls"
  files=$(grep -o -E '(openat|open)\([^"]*"[^"]*"' trace.txt | sed 's/.*"\(.*\)"/\1/' | sort | uniq -c || true)
  [ -n "$files" ] && echo "$files"
  xdotool key Escape || true
  sleep 1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  cd "$root"
  rm -rf "$dir"
}
export -f probe
export root GAME_BINARY
"$xvfb" bash -c probe
echo "== done, uptime: $(uptime)"
