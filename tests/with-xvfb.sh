#!/bin/bash
# Runs a command inside a private Xvfb server (its own display number).
# XVFB_SCREEN sets the screen (1280x1024x24 by default).
set -u
screen=${XVFB_SCREEN:-1280x1024x24}
for n in $(seq 100 400); do
  if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then
    Xvfb :$n -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -e /tmp/.X11-unix/X$n ] && break
      sleep 0.1
    done
    if kill -0 $xvfb_pid 2>/dev/null; then
      export DISPLAY=:$n
      "$@"
      status=$?
      kill $xvfb_pid 2>/dev/null
      wait $xvfb_pid 2>/dev/null
      exit $status
    fi
  fi
done
echo "with-xvfb: no free display" >&2
exit 1
