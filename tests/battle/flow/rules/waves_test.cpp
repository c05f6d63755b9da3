// The wave spawner: the grid that bounds a wave, monsters entering one after
// another at the portal's x, fly-in sides alternating across waves, waits on
// battle time, and the tutorial's fixed wave.
#include <gtest/gtest.h>

#include <cmath>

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
  for (size_t i = 1; i < sides.size(); ++i) EXPECT_NE(sides[i] > 0, sides[i - 1] > 0) << "monster " << i;
  for (float x : sides) EXPECT_GT(std::fabs(x), 0.01f) << "every fly-in leans to a side";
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

TEST_F(Waves, WithoutAPortalNoMonsterComes) {
  spawner->OnEnter();
  Run(5);
  EXPECT_TRUE(spawner->monsterList.empty());
}

}  // namespace
}  // namespace qm::testing
