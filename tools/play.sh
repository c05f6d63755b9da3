#!/usr/bin/env bash
# Builds the game and plays it: in a window where a display exists, otherwise
# a headless run that prints what happened. Extra arguments go to the game
# (try --help). Each step prints one line; what the tools print goes to
# logs under build/play/, named when a step fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# --help answers at once, without installing or building anything. The
# game's options come from the binary's own help text, so the two lists
# never differ: every line of it after its own usage line, wrapped ones too.
for arg in "$@"; do
  if [[ "$arg" == --help || "$arg" == -h ]]; then
    echo "usage: $0 [options]"
    echo "Installs what is missing, builds the game and runs it with these options:"
    sed -n '/^std::string CommandLineHelp() {/,/^}/p' "$root/engine/backend/command_line.cpp" |
      sed -n 's/^[^"]*"\(  .*\)\\n";\{0,1\}$/\1/p' | sed 's/\\"/"/g; s/\\\\/\\/g'
    exit 0
  fi
done

build="$root/build/play"
mkdir -p "$build"
QM_SETUP_LOG="$build/setup.log" "$root/tools/setup.sh"

# Runs a step with its output in a log; on failure shows the log's end and path.
step() {
  local log="$1"
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "That step failed; the last lines of $log:" >&2
    tail -n 20 "$log" >&2
    echo "The whole log: $log" >&2
    exit 1
  fi
}

echo "Configuring the build in $build"
step "$build/configure.log" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF
todo="$(ninja -C "$build" -n quillmarch 2>/dev/null | grep -c '^\[' || true)"
if [[ "$todo" -gt 0 ]]; then
  echo "Building the game: $todo steps (a first build takes a few minutes)"
else
  echo "The game is up to date"
fi
step "$build/build.log" cmake --build "$build" --target quillmarch -j "$(nproc)"

headless=0
for arg in "$@"; do [[ "$arg" == --headless ]] && headless=1; done
if [[ $headless == 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found, so the game runs headless and prints what happens."
  echo "For a window, run tools/play.sh from a desktop session, or under a virtual display:"
  echo "  xvfb-run -s '-screen 0 540x960x24' tools/play.sh $*"
  echo "Starting the game (headless)"
else
  echo "Starting the game"
fi
exec "$build/app/main/quillmarch" "$@"
