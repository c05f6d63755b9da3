#!/usr/bin/env bash
# Builds the player's build of the game binary (Release, no developer tools)
# and checks it: the test options are refused, no developer-tools symbol is
# in the binary, the console key and typed cheats change nothing, and a
# configuration asset with the test-mode flags set keeps the profile and
# lets the title proceed alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${QM_JOBS:-$(nproc)}"
build="$root/build/player"
launch=()
if command -v ccache >/dev/null; then
  launch=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF \
  -DQM_WERROR=ON -DQM_DEVTOOLS=OFF "${launch[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target quillmarch >/dev/null
bin="$build/app/main/quillmarch"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "player build: $*" >&2; exit 1; }

# 1. The test options are refused, with a clear message and a non-zero exit.
printf '1 Gold 1000\n' >"$work/console.txt"
for option in "--console=Gold 1000" "--console-script=$work/console.txt"; do
  set +e
  "$bin" --headless --no-save --frames 5 "${option%%=*}" "${option#*=}" >"$work/out.txt" 2>&1
  status=$?
  set -e
  [[ "$status" -ne 0 ]] || fail "${option%%=*} was accepted"
  grep -q "need a test build" "$work/out.txt" || fail "${option%%=*}: no clear refusal: $(cat "$work/out.txt")"
done

# 2. No developer-tools code is compiled or linked in.
if nm -C "$bin" | grep -E "Ostrel::|CheatSystem|PlayerCheats|CollectionCheats|ProgressCheats|BattleCheats|CreativeCheats|TestModeManager|ConsoleScript" >/dev/null; then
  fail "developer-tools symbols in the binary"
fi
if grep -a -q "OX_CHANGE_KEY" "$bin"; then fail "console command names in the binary"; fi

# 3. Pressing the console key and typing a cheat changes nothing and draws
# nothing: the same run with and without those keys ends alike.
taps="$root/content/scripts/startup_taps.txt"
last="$(awk '!/^#/ && NF {frame = $1} END {print frame}' "$taps")"
frames=$((last + 120))
run=(--headless --no-save --seed 7 --start-time 2026-01-01T00:00:00Z --frames "$frames" --print-state-hash)
"$bin" "${run[@]}" --input-script "$taps" --screenshot "$work/plain.png" >"$work/plain.txt" 2>&1 || fail "plain run failed"
{
  cat "$taps"
  echo "$((last + 20)) keydown backquote"
  echo "$((last + 21)) keyup backquote"
  echo "$((last + 30)) text Gold 1000"
  echo "$((last + 40)) keydown return"
  echo "$((last + 41)) keyup return"
} >"$work/keys.txt"
"$bin" "${run[@]}" --input-script "$work/keys.txt" --screenshot "$work/keys.png" >"$work/keys.out" 2>&1 ||
  fail "the console-key run failed"
hash() { grep -m1 "State hash: " "$1" | sed 's/.*State hash: //'; }
[[ -n "$(hash "$work/plain.txt")" && "$(hash "$work/plain.txt")" == "$(hash "$work/keys.out")" ]] ||
  fail "the console key or a typed cheat changed the game"
cmp -s "$work/plain.png" "$work/keys.png" || fail "the console key changed the screen"

# 4. A configuration asset that asks for test mode and profile deletion:
# the flags read as off, so the saved profile stays and the title goes on
# by itself to the lobby of a player past the first battle.
cp -r "$root/content" "$work/content"
sed -i -e 's/"IsTestMode": *false/"IsTestMode": true/' -e 's/"IsDestroyData": *false/"IsDestroyData": true/' \
  "$work/content/GlobalData/GlobalData.json"
grep -q '"IsDestroyData": true' "$work/content/GlobalData/GlobalData.json" || fail "could not write the test asset"
"$bin" --headless --data-dir "$work/data" --seed 3 --start-time 2026-01-01T00:00:00Z --frames 3200 \
  --input-script "$root/tools/samples/first_battle_win.txt" >"$work/first.txt" 2>&1 || fail "the first battle run failed"
grep -q "Game state: LobbyState_Running" "$work/first.txt" || fail "the first battle did not reach the lobby"
"$bin" --headless --data-dir "$work/data" --content-dir "$work/content" --seed 3 --frames 900 >"$work/flags.txt" 2>&1 ||
  fail "the run with the test flags failed: $(tail -5 "$work/flags.txt")"
grep -q "read as false outside a test build" "$work/flags.txt" || fail "the test flags were not reported"
grep -q "Game state: LobbyState_Running" "$work/flags.txt" || fail "the title did not proceed to the kept profile's lobby"
echo "player build: test options refused, no developer tools inside, test flags read as off"
