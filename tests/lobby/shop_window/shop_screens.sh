#!/bin/sh
# Runs the game with tutorials and content locks off, so the title hands
# over to the lobby, plays tools/samples/shop.txt to open the shop tab and
# checks a shot of it by pixels: "headless" lets the game write the shot,
# "window" shoots a real window on a virtual X display from outside.
# The window run skips (77) only when xvfb-run or ImageMagick's import is
# missing, and not even then when QM_REQUIRE_WINDOW_TEST=1.
# usage: shop_screens.sh headless|window <game binary> <checker> <source folder> <output folder> [sample [frames]]
# Another tab's sample (tools/samples/<sample>.txt, shot after <frames>) is checked the same way.
mode="$1"
game="$2"
check="$3"
source="$4"
out="$5"
content="$source/content"
sample="${6:-shop}"
frames="${7:-900}"
taps="$source/tools/samples/$sample.txt"
rm -rf "$out"
. "$(dirname "$0")/../window/play_content.sh"
play_content "$content" "$out/content" unlocked
shot="$out/$sample.png"
export SDL_AUDIODRIVER=dummy
if [ "$mode" = "headless" ]; then
  "$game" --headless --no-save --seed 42 --start-time 2026-01-01T00:00:00Z --content-dir "$out/content" \
    --frames "$frames" --input-script "$taps" --screenshot "$shot" >"$out/run.txt" 2>&1
  if [ ! -f "$shot" ]; then
    echo "no screenshot was written; the run:"
    cat "$out/run.txt"
    exit 1
  fi
  exec "$check" "$shot"
fi
. "$(dirname "$0")/../window/need_display_tools.sh"
unset SDL_VIDEODRIVER
# The display libraries' exit-time caches are no leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 600x1000x24" sh -c '
  "$1" --frames 3000 --fixed-frames --no-save --content-dir "$2" --input-script "$3" >"$5/window.txt" 2>&1 &
  pid=$!
  tries=0
  while [ $tries -lt 300 ]; do
    sleep 0.5
    tries=$((tries + 1))
    if grep -q "^Game state: LobbyState_Running" "$5/window.txt" && import -window root "$4" 2>/dev/null; then
      if "$6" "$4" >/dev/null 2>&1; then break; fi
    fi
  done
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  exit 0
' sh "$game" "$out/content" "$taps" "$shot" "$out" "$check"
if ! grep -q "^Quillmarch " "$out/window.txt" || grep -q "^Quillmarch .*(headless)" "$out/window.txt"; then
  echo "the game did not run in a window:"
  cat "$out/window.txt"
  exit 1
fi
if [ ! -f "$shot" ]; then
  echo "no screenshot was taken; the run:"
  cat "$out/window.txt"
  exit 1
fi
exec "$check" "$shot"
