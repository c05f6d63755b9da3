#!/bin/sh
# Runs the popup gallery with every picture also shown in a real window on a
# virtual X display and shot from outside. Skips (77) only when xvfb-run or
# ImageMagick's import is missing, and not even then when QM_REQUIRE_WINDOW_TEST=1.
# usage: gallery_window.sh <popup test binary>
. "$(dirname "$0")/../../lobby/window/need_display_tools.sh"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy QM_GALLERY_WINDOW=1
# The display libraries' exit-time caches are no leaks of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec xvfb-run -a -s "-screen 0 600x1000x24" "$1" --gtest_filter='PopupGalleryTest.*'
