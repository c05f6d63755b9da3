/*
 * Checks how a portal takes its health, timer and monster kinds from the current arena, and how it
 * spends a budget on a wave. The kinds live in the portal's list, and a wave is a list of pointers
 * into kinds, redrawn in place by each call. Randomness comes from the battle stream, so the cases
 * reseed it and test what must hold for every seed. Hand-set kinds cover the costs and types that
 * arena 1 does not have.
 */
#include "battle/flow/dungeon_portal.h"

#include <algorithm>
#include <set>

#include "battle_records_fixture.h"

namespace qm::testing {
namespace {

// The tutorial is completed first because an unfinished one changes the portal's health and timer.
class PortalTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    CompleteBattleTutorial();
  }
  // The cost of a wave's monsters.
  static float Cost(const std::vector<MonsterData*>& wave) {
    float sum = 0;
    for (const MonsterData* kind : wave) sum += kind->TableMonsterData()->cost;
    return sum;
  }
};

TEST_F(PortalTest, HealthAndTimerComeFromTheArenaAndItsLevel) {
  struct Case {
    const char* name;
    int trophy;
    bool rune;
    float hp, hpMax;
  };
  // Trophies choose the row: 0 gives 300.9 cut to 300, and 50 gives 500. At 150 the second arena
  // applies, which has no level rows, so health falls back to 1. The rune adds half of 500 for 750
  // but leaves the maximum alone. It stays owned, so that case comes last.
  const Case cases[] = {
      {"first level, fraction dropped", 0, false, 300, 300},
      {"second level", 50, false, 500, 500},
      {"arena without level rows", 150, false, 1, 1},
      {"health rune raises the current health only", 50, true, 750, 500},  // owned from here on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user().trophy = c.trophy;
    if (c.rune) OwnRune("Rune_EnemyHP");
    DungeonPortal portal(game());
    ASSERT_NE(portal.PortalData, nullptr);
    EXPECT_EQ(portal.PortalData->TeamType, eTeamType::Enemy);
    EXPECT_FLOAT_EQ(portal.PortalData->Ability->GetStat(eStatType::Hp), c.hp);
    EXPECT_FLOAT_EQ(portal.PortalData->Ability->GetStatMax(eStatType::Hp), c.hpMax);
  }
  user().trophy = 0;
  DungeonPortal portal(game());
  EXPECT_FLOAT_EQ(portal.SummonTime, 6);
  EXPECT_FLOAT_EQ(portal.SummonTimeMax, 10);
}

TEST_F(PortalTest, LevelFractionRaisesThatShareOfKindsByOne) {
  struct Case {
    int trophy;  // picks the arena level
    int base;
    int mostRaised;
  };
  // The fraction times four kinds gives the number of set flags: 0.5 x 4 = 2 and 0.25 x 4 = 1,
  // while a whole level sets none.
  const Case cases[] = {{0, 3, 2}, {50, 2, 0}, {80, 3, 1}};  // levels 3.5, 2, 3.25 over four kinds
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trophy);
    user().trophy = c.trophy;
    std::set<int> raisedCounts;
    // Both set flags of level 3.5 miss the four kinds when they land on the two spare places,
    // about 1 shuffle in 15. Sixty fixed seeds leave room for that rare count and give the same
    // result on each run.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      engine.random(RandomStream::Battle).SetSeed(seed);
      DungeonPortal portal(game());
      ASSERT_EQ(portal.ArenaMonsterList.size(), 4u);
      int raised = 0;
      for (int level : Levels(portal)) {
        EXPECT_TRUE(level == c.base || level == c.base + 1) << level;
        raised += level == c.base + 1;
      }
      raisedCounts.insert(raised);
      for (const auto& kind : portal.ArenaMonsterList) EXPECT_EQ(kind->TeamType, eTeamType::Enemy);
    }
    // The six flags are shuffled, so anything from none to all the set ones lands on the kinds.
    std::set<int> expected;
    for (int n = 0; n <= c.mostRaised; ++n) expected.insert(n);
    EXPECT_EQ(raisedCounts, expected);
  }
}

TEST_F(PortalTest, ReflashDrawsTheKindsAfresh) {
  DungeonPortal portal(game());
  std::set<std::string> keys;
  for (const auto& kind : portal.ArenaMonsterList) keys.insert(kind->Key);
  const std::set<std::string> arenaKinds{"Monster_1", "Monster_2", "Monster_3", "Monster_4"};
  EXPECT_EQ(keys, arenaKinds);
  // A stale choice is dropped, not kept by the record's cache.
  portal.PortalData->monsterList = {TableData::GetTableMonsterData("Monster_Pal")};
  // No arena level here comes near 99, so finding it after the redraw would mean that an old kind
  // had been kept.
  portal.ArenaMonsterList.front()->level = 99;
  portal.ReflashMonsterList();
  keys.clear();
  for (const auto& kind : portal.ArenaMonsterList) keys.insert(kind->Key);
  EXPECT_EQ(keys, arenaKinds);
  const std::vector<int> levels = Levels(portal);
  EXPECT_EQ(std::count(levels.begin(), levels.end(), 99), 0);
}

TEST_F(PortalTest, WaveSpendsTheBudgetUntilNoKindIsAffordable) {
  DungeonPortal portal(game());
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    engine.random(RandomStream::Battle).SetSeed(seed);
    const std::vector<MonsterData*>& wave = portal.GetMonsterSpawnList(11);
    EXPECT_FALSE(wave.empty());
    const float cost = Cost(wave);
    EXPECT_LE(cost, 11);
    // Drawing stops once less than 2 is left, so a budget of 11 ends at 10 or 11. After 5 + 4 = 9,
    // for example, the remaining 2 still buys a Monster_1.
    EXPECT_GT(cost, 11 - 2);  // the cheapest kind costs 2
    EXPECT_EQ(&wave, &portal.ArenaMonsterSpawnList);
  }
  EXPECT_TRUE(portal.GetMonsterSpawnList(1.5f).empty());  // below every cost
  EXPECT_EQ(portal.GetMonsterSpawnList(2).size(), 1u);    // exactly the cheapest
}

TEST_F(PortalTest, CollaboKindNeverOpensAWave) {
  DungeonPortal portal(game());
  SetKinds(portal, {"Monster_Collabo", "Monster_2"});
  // Monster_2 costs 3, over the budget of 2, and the Collabo kind at cost 1 may not come first, so
  // the wave stays empty.
  EXPECT_TRUE(portal.GetMonsterSpawnList(2).empty());  // only the Collabo kind fits
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    engine.random(RandomStream::Battle).SetSeed(seed);
    const std::vector<MonsterData*>& wave = portal.GetMonsterSpawnList(6);
    ASSERT_FALSE(wave.empty());
    EXPECT_EQ(wave.front()->Key, "Monster_2");
    // The opening Monster_2 leaves 3. A Collabo kind next leaves 2, which further Collabo kinds
    // use up, so either way the full 6 is spent.
    EXPECT_FLOAT_EQ(Cost(wave), 6);  // then three Collabo kinds, or another Monster_2
  }
}

// A cost of 0 would leave the budget unchanged and a cost of -1 would raise it, so drawing such
// kinds could go on without end. With them left out, a budget of 3 buys exactly three Monster_Pal.
TEST_F(PortalTest, KindsCostingNothingAreLeftOutOfTheWave) {
  DungeonPortal portal(game());
  SetKinds(portal, {"Monster_Free", "Monster_Debt", "Monster_Pal"});
  const std::vector<MonsterData*>& wave = portal.GetMonsterSpawnList(3);
  ASSERT_EQ(wave.size(), 3u);
  for (const MonsterData* kind : wave) EXPECT_EQ(kind->Key, "Monster_Pal");
  // This destroys the kinds the first wave points to, so its keys are checked before this line.
  SetKinds(portal, {"Monster_Free", "Monster_Debt"});
  EXPECT_TRUE(portal.GetMonsterSpawnList(3).empty());
}

}  // namespace
}  // namespace qm::testing
