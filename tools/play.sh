#!/usr/bin/env bash
# Builds the game and plays it: in a window where a display exists, otherwise
# a headless run that prints what happened. Extra arguments go to the game
# (try --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# --help answers at once, without installing or building anything. The
# game's options come from the binary's own help text, so the two lists
# never differ.
for arg in "$@"; do
  if [[ "$arg" == --help || "$arg" == -h ]]; then
    echo "usage: $0 [options]"
    echo "Installs what is missing, builds the game and runs it with these options:"
    sed -n '/^std::string CommandLineHelp() {/,/^}/p' "$root/engine/backend/command_line.cpp" |
      sed -n 's/^[^"]*"\(  -.*\)\\n";\{0,1\}$/\1/p' | sed 's/\\"/"/g; s/\\\\/\\/g'
    exit 0
  fi
done
"$root/tools/setup.sh"
build="$root/build/play"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target quillmarch -j "$(nproc)"
exec "$build/app/main/quillmarch" "$@"
