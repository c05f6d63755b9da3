// The soak: in one process, one engine and one profile, seeded battles one
// after another, arena and PvP alternating, the player driven by seeded
// touches through the real castle. Each battle must end in exactly one
// result within its play time + 60 s of game time and leave the game as the
// way back to the lobby leaves it.
//
// CI runs 24 short battles under the sanitizers: twelve processes side by
// side, each two battles (one of each kind) from its own seed. The long soak
// is one command on a Release build:
//   QM_SOAK_BATTLES=1000 build/release/tests/app/flow/dungeon/qm_dungeon_states_tests --gtest_filter='*BattleSoak*'
// (tools/soak.sh builds and runs it; only the first shard plays it).
// Every 100 battles it prints the process's peak and current resident memory.
// QM_SOAK_SEED picks the run's seed; a failing battle is named with that seed
// and its index, so the same two settings replay it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "battle/flow/rules/game_dungeon_model.h"
#include "battle_road_fixture.h"

namespace qm::testing {
namespace {

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// One arena and one PvP battle a shard, twelve shards: what CI affords under
// the sanitizers.
constexpr int kCIBattles = 2;
constexpr int kCIShards = 12;

// The process's peak and current resident memory in KB, from /proc (0 elsewhere).
std::pair<long, long> ResidentKb() {
  long peak = 0, now = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      std::sscanf(line, "VmHWM: %ld", &peak);
      std::sscanf(line, "VmRSS: %ld", &now);
    }
    std::fclose(f);
  }
  return {peak, now};
}

// Failures recorded so far in the running test.
int FailureCount() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

class BattleSoakTest : public ::testing::TestWithParam<int> {};

TEST_P(BattleSoakTest, SeededBattlesAlternatingArenaAndPvPEachEndOnceAndLeaveNothingBehind) {
  const int shard = GetParam();
  const int battles = EnvInt("QM_SOAK_BATTLES", kCIBattles);
  if (battles > kCIBattles && shard > 0) GTEST_SKIP() << "the long soak plays in the first shard";
  const uint64_t seed = uint64_t(EnvInt("QM_SOAK_SEED", 5 + shard));
  BattleRoad road(seed);
  ASSERT_TRUE(road.BootToLobby());
  std::mt19937_64 draws(seed);
  // Per kind: wins, losses, time-overs (of either result).
  std::map<std::string, int> wins, losses, timeOvers;
  int failures = 0;
  BattleLeftovers level;
  bool levelSet = false;
  size_t firstTweens = 0;
  for (int i = 0; i < battles; ++i) {
    BattleSetup setup;
    setup.type = i % 2 == 0 ? eDungeonType::Arena : eDungeonType::PvP;
    // Short battles whose end varies: a weak enemy, a weak castle, or neither.
    // CI's few battles under the sanitizers are the shortest.
    setup.playSeconds = battles <= kCIBattles ? float(12 + draws() % 5) : float(20 + draws() % 41);
    switch (draws() % 3) {
      case 0: setup.enemyHP = float(100 + draws() % 300); break;
      case 1: setup.castleHP = float(1 + draws() % 200); break;
      default: break;
    }
    const std::string kind = setup.type == eDungeonType::Arena ? "arena" : "PvP";
    const std::string where = "battle " + std::to_string(i) + " (" + kind + ") of QM_SOAK_SEED=" + std::to_string(seed);
    SCOPED_TRACE(where);
    const int failed = FailureCount();
    road.ForgetLogs();  // what the soak measures is the game's memory, not the road's own records
    BattleOutcome o = road.PlayBattle(setup);
    EXPECT_NE(o.result, eDungeonResultType::None) << "no result";
    EXPECT_LE(o.gameSeconds, setup.playSeconds + 60);
    EXPECT_EQ(o.resultPopups, 1);
    EXPECT_TRUE(o.backInLobby);
    EXPECT_FLOAT_EQ(road.engine.time().timeScale, 1.f);
    BattleLeftovers left = road.SettledLeftovers();
    ExpectNothingLeftBehind(left);
    // The world holds what it held after the first battles, unless a pool
    // grew (its new copies stay for the next battle).
    if (levelSet && left.poolCopies == level.poolCopies) {
      EXPECT_EQ(left.objects, level.objects) << "world objects with the pools unchanged";
    }
    // Popups a return brings do not pile up: at most the hub, a level-up and a video chance.
    EXPECT_LE(left.lobbyPopups, 3u) << "popups open in the lobby";
    // Tweens die with what they move: the lobby's own few stay, none pile up.
    if (i == 0) firstTweens = left.tweens;
    EXPECT_LE(left.tweens, firstTweens + 4) << "live tweens after the first battle: " << firstTweens;
    if (!levelSet || left.poolCopies != level.poolCopies) level = left;
    levelSet = i >= 1;
    if (o.result == eDungeonResultType::Clear) ++wins[kind];
    if (o.result == eDungeonResultType::Failed) ++losses[kind];
    if (o.endCause == int(eDungeonEndCause::TimeOver)) ++timeOvers[kind];
    // Memory must stay flat as battles add up: the long soak shows it every 100.
    if ((i + 1) % 100 == 0) {
      const auto [peak, now] = ResidentKb();
      std::printf("Soak RSS at battle %d: peak %ld KB, now %ld KB\n", i + 1, peak, now);
      std::fflush(stdout);
    }
    if (FailureCount() > failed) {
      std::printf("Soak failure: %s, battle seed %llu\n", where.c_str(), (unsigned long long)road.game().BattleSeed);
      if (++failures >= 3) break;  // the first failures say enough
    }
  }
  for (const char* kind : {"arena", "PvP"})
    std::printf("Soak %s: %d wins, %d losses, %d time-overs\n", kind, wins[kind], losses[kind], timeOvers[kind]);
  std::printf("Soak: %d battles, seed %llu, %s\n", battles, (unsigned long long)seed,
              failures ? "failed" : "all ended once and left nothing behind");
}

INSTANTIATE_TEST_SUITE_P(Shards, BattleSoakTest, ::testing::Range(0, kCIShards));

}  // namespace
}  // namespace qm::testing
