#!/bin/sh
# What a newcomer meets first: tools/play.sh --help answers at once with the
# game's own option list, and the sample input script of the README plays.
# usage: play_tools.sh <source root> <game binary> <output folder>
root="$1"
game="$2"
out="$3"
mkdir -p "$out/bin"
# Installing or building would run one of these first, and fail loudly.
for tool in cmake ninja sudo apt-get; do
  printf '#!/bin/sh\necho "%s was run" >&2\nexit 97\n' "$tool" >"$out/bin/$tool"
  chmod +x "$out/bin/$tool"
done
PATH="$out/bin:$PATH" "$root/tools/play.sh" --help >"$out/play_help.txt" 2>&1 || {
  echo "tools/play.sh --help failed:"
  cat "$out/play_help.txt"
  exit 1
}
case "$(head -n 1 "$out/play_help.txt")" in
  "usage: "*tools/play.sh" [options]") ;;
  *)
    echo "tools/play.sh --help does not name the script:"
    cat "$out/play_help.txt"
    exit 1
    ;;
esac
"$game" --help >"$out/game_help.txt" || exit 1
# The game's help whole after its usage line, wrapped lines included.
tail -n +2 "$out/game_help.txt" >"$out/game_options.txt"
tail -n +3 "$out/play_help.txt" >"$out/play_options.txt"
if [ ! -s "$out/game_options.txt" ] || ! cmp -s "$out/game_options.txt" "$out/play_options.txt"; then
  echo "tools/play.sh --help does not print the game's help whole:"
  diff "$out/game_options.txt" "$out/play_options.txt"
  exit 1
fi

# A first run as an ordinary user on a machine without sudo: the set-up says
# which command root must run instead of failing inside apt.
mkdir -p "$out/nosudo"
for tool in bash env grep dirname mkdir tail cat; do
  ln -sf "$(command -v "$tool")" "$out/nosudo/$tool"
done
printf '#!/bin/sh\necho 1000\n' >"$out/nosudo/id"
printf '#!/bin/sh\nexit 1\n' >"$out/nosudo/dpkg-query"
printf '#!/bin/sh\necho "apt-get was run" >&2\nexit 97\n' >"$out/nosudo/apt-get"
chmod +x "$out/nosudo/id" "$out/nosudo/dpkg-query" "$out/nosudo/apt-get"
if PATH="$out/nosudo" "$out/nosudo/bash" "$root/tools/setup.sh" >"$out/nosudo.txt" 2>&1; then
  echo "the set-up without sudo claimed success:"
  cat "$out/nosudo.txt"
  exit 1
fi
if grep -q "apt-get was run" "$out/nosudo.txt" || ! grep -q "As root, run:" "$out/nosudo.txt" ||
  ! grep -q "apt-get install -y --no-install-recommends .*libsdl2-dev" "$out/nosudo.txt"; then
  echo "the set-up without sudo does not name the command to run as root:"
  cat "$out/nosudo.txt"
  exit 1
fi

"$game" --headless --frames 600 --no-save --seed 42 --input-script "$root/tools/samples/taps.txt" >"$out/sample.txt" 2>&1 || {
  echo "the sample input script did not play:"
  cat "$out/sample.txt"
  exit 1
}
# Its back key leaves the terms open (they must be accepted); its taps accept
# them and the start-up popups after, and the road reaches the first battle.
if [ "$(grep -c '^Popup: TermsPopup$' "$out/sample.txt")" != 1 ] || ! grep -q '^Game state: DungeonState_Ready$' "$out/sample.txt"; then
  echo "the sample input script took another road:"
  cat "$out/sample.txt"
  exit 1
fi
