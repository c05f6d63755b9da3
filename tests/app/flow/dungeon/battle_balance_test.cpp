// The balance run: seeded whole arena battles on the shipped content, per
// arena, by two scripted players: one who aims (each payable card at the
// monster nearest the castle, or at the portal) and one who does nothing.
// It prints each arena's win rates; the first three arenas are tuned so the
// aiming player wins at least 70 % and the idle one at most 10 %.
//
// tools/balance.sh builds it in Release and runs it:
//   QM_BALANCE_BATTLES=10 QM_BALANCE_ARENAS=3 QM_BALANCE_SEED=1
//     build/release/tests/app/flow/dungeon/qm_dungeon_states_tests --gtest_filter='*BattleBalance*'
// (the three settings in the program's environment).
// Without QM_BALANCE_BATTLES it is skipped: a battle each is too little to
// measure a rate and too much for every CI run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/flow/rules/game_dungeon_model.h"
#include "battle_road_fixture.h"

namespace qm::testing {
namespace {

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

struct Tally {
  int battles = 0, wins = 0, timeOvers = 0, unfinished = 0;
  double seconds = 0;  // game seconds summed over the battles
  int launches = 0;
  double Rate() const { return battles > 0 ? double(wins) / battles : 0; }
};

// `battles` arena battles of one player in one process, from one profile
// set for the arena before each.
Tally Play(int arena, bool aiming, int battles, uint64_t seed) {
  Tally tally;
  BattleRoad road(seed);
  road.skipReveals = true;
  if (!road.BootToLobby()) return tally;
  for (int i = 0; i < battles; ++i) {
    BattleSetup setup;
    setup.arena = arena;
    setup.player = aiming;
    setup.aiming = aiming;
    BattleOutcome o = road.PlayBattle(setup);
    ++tally.battles;
    tally.seconds += o.gameSeconds;
    tally.launches += o.playerLaunches;
    if (o.result == eDungeonResultType::Clear) ++tally.wins;
    if (o.endCause == int(eDungeonEndCause::TimeOver)) ++tally.timeOvers;
    if (o.result == eDungeonResultType::None || !o.backInLobby) ++tally.unfinished;
  }
  return tally;
}

TEST(BattleBalanceTest, AnAimingPlayerWinsTheFirstArenasAndAnIdleOneLosesThem) {
  const int battles = EnvInt("QM_BALANCE_BATTLES", 0);
  if (battles <= 0) GTEST_SKIP() << "set QM_BALANCE_BATTLES (tools/balance.sh)";
  const int arenas = EnvInt("QM_BALANCE_ARENAS", 3);
  const uint64_t seed = uint64_t(EnvInt("QM_BALANCE_SEED", 1));
  std::printf("arena  aiming player wins     idle player wins       (time-overs aiming/idle; mean seconds; aiming launches)\n");
  for (int arena = 1; arena <= arenas; ++arena) {
    const Tally aiming = Play(arena, true, battles, seed * 1000 + uint64_t(arena));
    const Tally idle = Play(arena, false, battles, seed * 1000 + 500 + uint64_t(arena));
    std::printf("%5d  %3d/%-3d %5.1f %%        %3d/%-3d %5.1f %%        (%d/%d; %.0f/%.0f s; %d a battle)\n", arena,
                aiming.wins, aiming.battles, aiming.Rate() * 100, idle.wins, idle.battles, idle.Rate() * 100,
                aiming.timeOvers, idle.timeOvers, aiming.seconds / std::max(aiming.battles, 1),
                idle.seconds / std::max(idle.battles, 1), aiming.launches / std::max(aiming.battles, 1));
    std::fflush(stdout);
    EXPECT_EQ(aiming.unfinished + idle.unfinished, 0) << "arena " << arena << ": battles without a result";
    if (arena > 3) continue;  // the goals hold for the first three arenas
    EXPECT_GE(aiming.Rate(), 0.7) << "arena " << arena << ": the aiming player wins too seldom";
    EXPECT_LE(idle.Rate(), 0.1) << "arena " << arena << ": the idle player wins too often";
  }
}

}  // namespace
}  // namespace qm::testing
