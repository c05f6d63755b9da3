#!/usr/bin/env bash
# Builds the game and plays it: in a window where a display exists, otherwise
# a headless run that prints what happened. Extra arguments go to the game
# (try --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
build="$root/build/play"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target quillmarch -j "$(nproc)"
exec "$build/app/main/quillmarch" "$@"
