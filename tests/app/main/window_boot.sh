#!/bin/sh
# Boots the game in a real window on a virtual X display and checks that it
# takes the same road, game state by game state, as the headless boot. The
# window run answers the start-up's popups with the taps a headless run plays
# by itself, so both reach the same place.
# Skips (77) only when xvfb-run is missing, and not even then when
# QM_REQUIRE_WINDOW_TEST=1.
# usage: window_boot.sh <game binary> <output folder>
game="$1"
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
"$game" --headless --frames 900 --no-save >"$out/headless.txt" 2>&1 || { cat "$out/headless.txt"; exit 1; }
# The headless test helper's dummy video driver must not reach the window;
# sound stays on the dummy driver, as the virtual display has no device.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# The display libraries are unloaded before a sanitized build's leak report,
# which then shows their exit-time caches as leaks of unknown modules; our
# own leaks are the headless runs' to catch.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
taps="$(dirname "$0")/../../../content/scripts/startup_taps.txt"
xvfb-run -a -s "-screen 0 600x1000x24" "$game" --frames 900 --no-save --input-script "$taps" >"$out/window.txt" 2>&1 || {
  cat "$out/window.txt"
  exit 1
}
if ! grep -q "^Quillmarch " "$out/window.txt" || grep -q "^Quillmarch .*(headless)" "$out/window.txt"; then
  echo "the game did not run in a window:"
  cat "$out/window.txt"
  exit 1
fi
grep "^Game state: " "$out/headless.txt" >"$out/headless_states.txt"
grep "^Game state: " "$out/window.txt" >"$out/window_states.txt"
if ! grep -q "^Game state: DungeonState_Ready$" "$out/headless_states.txt"; then
  echo "the headless boot did not reach the first battle:"
  cat "$out/headless.txt"
  exit 1
fi
if ! cmp -s "$out/headless_states.txt" "$out/window_states.txt"; then
  echo "the window took another road:"
  diff "$out/headless_states.txt" "$out/window_states.txt"
  exit 1
fi
cat "$out/window_states.txt"
