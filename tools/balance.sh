#!/bin/sh
# The balance run: builds the tests in Release (build/release) and plays N
# seeded arena battles per arena with two scripted players, one aiming each
# payable card at the monster nearest its castle (or the portal), one idle.
# It prints the win rates per arena and fails when the first three arenas
# miss their goals (aiming wins >= 70 %, idle wins <= 10 %).
# usage: tools/balance.sh [battles per player and arena (10)] [arenas (3)] [seed (1)]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
battles="${1:-10}"
arenas="${2:-3}"
seed="${3:-1}"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=ON -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 4 --target qm_dungeon_states_tests
QM_BALANCE_BATTLES="$battles" QM_BALANCE_ARENAS="$arenas" QM_BALANCE_SEED="$seed" \
  "$build/tests/app/flow/dungeon/qm_dungeon_states_tests" --gtest_filter='*BattleBalanceTest*'
