#!/bin/sh
# Shows the UI demo in a real window on a virtual X display, takes a
# screenshot of the whole display from outside and checks the demo's pixels
# in it. Skips (77) only when xvfb-run is missing, and not even then when
# QM_REQUIRE_WINDOW_TEST=1.
# usage: window_screenshot.sh <demo program> <output folder>
demo="$1"
out="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
  if [ "${QM_REQUIRE_WINDOW_TEST:-0}" = "1" ]; then
    echo "xvfb-run is missing and QM_REQUIRE_WINDOW_TEST=1: failing instead of skipping"
    exit 1
  fi
  echo "xvfb-run is missing: window test skipped"
  exit 77
fi
mkdir -p "$out"
shot="$out/ui_window_demo.png"
rm -f "$shot"
# The headless test helper's dummy drivers must not reach the window.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
xvfb-run -a -s "-screen 0 600x1000x24" sh -c '
  "$1" --frames 900 --no-save &
  pid=$!
  # Wait for the window to come up and draw a few frames, then shoot.
  tries=0
  while [ $tries -lt 40 ]; do
    sleep 0.25
    tries=$((tries + 1))
    if [ $tries -ge 8 ] && import -window root "$2" 2>/dev/null; then
      if "$1" --check-screenshot "$2" >/dev/null 2>&1; then break; fi
    fi
  done
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  exit 0
' sh "$demo" "$shot"
if [ ! -f "$shot" ]; then
  echo "no screenshot was taken"
  exit 1
fi
exec "$demo" --check-screenshot "$shot"
