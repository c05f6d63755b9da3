#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when
# any of them is missing. Safe to run again: it does nothing once all are there.
# apt's own output goes to a log (QM_SETUP_LOG, by default
# build/setup.log); the terminal gets one line, and the log's path if it fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev librecast-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [[ "${QM_SETUP_TEST_TOOLS:-0}" == 1 ]]; then
  # The window test, the fuzzers (llvm-14 holds the symbolizer that names the
  # functions of a crash report), screenshots from outside the game, and
  # ccache, so the player's build reuses the benchmark build's objects.
  packages+=(xvfb xauth imagemagick clang libclang-rt-14-dev llvm-14 ccache)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    # Without sudo an ordinary user cannot install: say what root must run.
    echo "Missing packages: ${missing[*]}" >&2
    echo "This user cannot install them (no sudo). As root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    echo "then run $0 again." >&2
    exit 1
  fi
  sudo=(sudo)
fi

log="${QM_SETUP_LOG:-$root/build/setup.log}"
mkdir -p "$(dirname "$log")"
echo "Installing ${#missing[@]} packages (${missing[*]}); apt's output goes to $log"
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update -q && "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  echo "Installing failed; the last lines of $log:" >&2
  tail -n 15 "$log" >&2
  echo "The whole log: $log" >&2
  exit 1
fi
