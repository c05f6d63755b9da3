#!/bin/sh
# The options popup of a new player whose desktop speaks German, in the game's
# real window on a virtual X display: shot from outside once it shows and
# compared with the game's own headless pictures of it in German and English.
# Skips (77) only when xvfb-run or ImageMagick's import is missing, and not
# even then when QM_REQUIRE_WINDOW_TEST=1.
# usage: options_window.sh <game binary> <checker> <content folder> <output folder>
game="$1"
check="$2"
content="$3"
out="$4"
. "$(dirname "$0")/../../lobby/window/need_display_tools.sh"
rm -rf "$out"
. "$(dirname "$0")/../../lobby/window/play_content.sh"
play_content "$content" "$out/content" unlocked
taps="$(dirname "$0")/options_open_taps.txt"
export SDL_AUDIODRIVER=dummy
# The display libraries' exit-time caches are no leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for lang in de_DE.UTF-8 en_US.UTF-8; do
  LANG=$lang LC_ALL= LC_MESSAGES= "$game" --headless --no-save --seed 42 --frames 900 --content-dir "$out/content" \
    --input-script "$taps" --screenshot "$out/options_$lang.png" >"$out/headless_$lang.txt" 2>&1 || {
    cat "$out/headless_$lang.txt"
    exit 1
  }
done
shot="$out/options_window.png"
unset SDL_VIDEODRIVER
LANG=de_DE.UTF-8 LC_ALL= LC_MESSAGES= xvfb-run -a -s "-screen 0 600x1000x24" sh -c '
  "$1" --frames 4000 --no-save --seed 42 --content-dir "$2" --input-script "$3" >"$5/window.txt" 2>&1 &
  pid=$!
  tries=0
  while [ $tries -lt 160 ]; do
    sleep 0.5
    tries=$((tries + 1))
    if grep -q "^Game state: LobbyState_Running" "$5/window.txt" && import -window root "$4" 2>/dev/null; then
      if "$6" "$4" "$7" "$8" >/dev/null 2>&1; then break; fi
    fi
  done
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  exit 0
' sh "$game" "$out/content" "$taps" "$shot" "$out" "$check" "$out/options_de_DE.UTF-8.png" "$out/options_en_US.UTF-8.png"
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
exec "$check" "$shot" "$out/options_de_DE.UTF-8.png" "$out/options_en_US.UTF-8.png"
