#!/bin/sh
# The long battle soak: builds the tests in Release (build/release) and plays
# N seeded battles, arena and PvP alternating, in one process, one engine and
# one profile. It prints the peak and current resident memory every 100
# battles (battle 1,000 should stand within 5 MB of battle 100), the wins,
# losses and time-overs per kind, and the
# seed and index of any battle that failed (QM_SOAK_SEED with
# QM_SOAK_BATTLES set past that index replays it).
# usage: tools/soak.sh [battles (1000)] [seed (5)]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
battles="${1:-1000}"
seed="${2:-5}"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=ON -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 4 --target qm_dungeon_states_tests
QM_SOAK_BATTLES="$battles" QM_SOAK_SEED="$seed" \
  "$build/tests/app/flow/dungeon/qm_dungeon_states_tests" --gtest_filter='*BattleSoakTest*'
