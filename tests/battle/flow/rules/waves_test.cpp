// The wave spawner: the grid that bounds a wave, monsters entering one after
// another at the portal's x, fly-in sides alternating across waves, waits on
// battle time, and the tutorial's fixed wave.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/flow/dungeon_portal.h"
#include "battle/units/game_unit_model.h"
#include "battle/units/unit_monster.h"
#include "foundation/util_wait.h"
#include "rules_fixture.h"

namespace qm::testing {
namespace {

using Waves = RulesTest;

TEST_F(Waves, GridRunsRowByRowFromTheTopEachRowFromTheRight) {
  spawner->widthCount = 3;
  spawner->heightCount = 2;
  spawner->BaseDungeonStageSection::OnEnter();
  // The box is 6 x 4 centred at (0, 3): cells 2 x 2.
  std::vector<Vector2> expected = {{2, 4}, {0, 4}, {-2, 4}, {2, 2}, {0, 2}, {-2, 2}};
  ASSERT_EQ(spawner->PositionList.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(spawner->PositionList[i].x, expected[i].x, 1e-5) << i;
    EXPECT_NEAR(spawner->PositionList[i].y, expected[i].y, 1e-5) << i;
  }
  spawner->widthCount = 0;
  spawner->BaseDungeonStageSection::OnEnter();
  EXPECT_TRUE(spawner->PositionList.empty()) << "a zero grid has no cells";
}

TEST_F(Waves, AWaveOfEightOnAThreeByTwoGridBringsSixAtThePortal) {
  PlacePortal();
  spawner->OnEnter();
  Run(10);
  ASSERT_EQ(spawner->monsterList.size(), 6u);
  EXPECT_EQ(actors().MonsterDict.size(), 6u);
}

TEST_F(Waves, FlyInSidesAlternateAcrossWaves) {
  PlacePortal();
  std::vector<float> sides;
  // Each monster's slide as its fly-in set it, before any wall turns it.
  auto wave = [&] {
    spawner->OnEnter();
    size_t seen = 0;
    for (int frame = 0; frame < 200; ++frame) {
      while (seen < spawner->monsterList.size()) {
        UnitMonster* m = spawner->monsterList[seen++].Get();
        ASSERT_NE(m, nullptr);
        sides.push_back(m->UnitModel()->SlingDirection.x);
      }
      engine.Step();
    }
  };
  wave();
  wave();
  ASSERT_EQ(sides.size(), 12u);
  // The spawner starts to the right; left fly-ins slide to x <= 0, right ones
  // to x >= 0 (straight down at 90 degrees).
  ASSERT_FALSE(spawner->isLeftDir) << "twelve flips bring it back";
  for (size_t i = 0; i < sides.size(); ++i) {
    bool leftward = i % 2 == 1;
    if (leftward) EXPECT_LE(sides[i], 1e-6f) << "monster " << i;
    else EXPECT_GE(sides[i], -1e-6f) << "monster " << i;
  }
}

TEST_F(Waves, MonstersComeAnIntervalOfBattleTimeApart) {
  PlacePortal();
  Util::SetTimeScale(0.3f);
  spawner->OnEnter();
  std::vector<double> arrivals;
  size_t seen = 0;
  while (arrivals.size() < 3 && engine.time().unscaledTime < 30) {
    engine.Step();
    if (spawner->monsterList.size() > seen) {
      seen = spawner->monsterList.size();
      arrivals.push_back(engine.time().unscaledTime);
    }
  }
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_NEAR(arrivals[1] - arrivals[0], 0.5 / 0.3, 0.03);
  EXPECT_NEAR(arrivals[2] - arrivals[1], 0.5 / 0.3, 0.03);
}

TEST_F(Waves, AnEarlierWaveKeepsItsOwnListWhenTheNextIsDrawn) {
  PlacePortal();
  spawner->OnEnter();  // eight Grunts of kind 80001, six of them come
  DungeonPortal* portal = dungeon().GetPortal();
  ASSERT_NE(portal, nullptr);
  // The next wave is drawn from other kinds while the first is still coming;
  // the old kinds go with the new list.
  portal->ArenaMonsterList.clear();
  portal->ArenaMonsterList.push_back(std::make_unique<MonsterData>("Monster_80002", eTeamType::Enemy, 1));
  dungeon().GetPortalMonsterSpawnList(8);
  Run(5);
  int first = 0;
  for (UnitMonster* monster : actors().MonsterDict.Snapshot())
    if (monster->UnitModel()->Key() == "Monster_80001") ++first;
  EXPECT_EQ(first, 6);
}

TEST_F(Waves, WithoutAPortalNoMonsterComes) {
  spawner->OnEnter();
  Run(5);
  EXPECT_TRUE(spawner->monsterList.empty());
}

}  // namespace
}  // namespace qm::testing
