#!/bin/sh
# Runs the game in a real window on a virtual X display with tutorials off,
# so the title hands over to the lobby, shoots the whole display from
# outside once the arena tab shows and checks its pixels there.
# Skips (77) only when xvfb-run or ImageMagick's import is missing, and not
# even then when QM_REQUIRE_WINDOW_TEST=1.
# usage: lobby_window.sh <game binary> <checker> <content folder> <output folder>
game="$1"
check="$2"
content="$3"
out="$4"
. "$(dirname "$0")/need_display_tools.sh"
rm -rf "$out"
. "$(dirname "$0")/play_content.sh"
play_content "$content" "$out/content"
shot="$out/lobby_window.png"
taps="$content/scripts/startup_taps.txt"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# See window_boot.sh: the display libraries' exit-time caches are no leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 600x1000x24" sh -c '
  "$1" --frames 3000 --no-save --content-dir "$2" --input-script "$3" >"$5/window.txt" 2>&1 &
  pid=$!
  tries=0
  while [ $tries -lt 120 ]; do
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
