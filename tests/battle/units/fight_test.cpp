// A whole fight from a launch to a death, driven as the battle rules drive it.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_view.h"

namespace qm::testing {
namespace {

class FightTest : public BattleTest {};

TEST_F(FightTest, AMeleeKnightSlidesIntoAGruntAndFightsItToDeath) {
  UnitMonster* grunt = Monster("Monster_80001", {0, 3});
  ASSERT_NE(grunt, nullptr);
  grunt->OnStartBehaviour();
  UnitCharacter* knight = Character("Card_70001", {0, -4});
  ASSERT_NE(knight, nullptr);
  ASSERT_NE(knight->View(), nullptr);
  Launch(*knight, {0, -3, 0});
  EXPECT_EQ(actors().MineCharacterDict.size(), 1u);
  EXPECT_EQ(actors().MonsterDict.size(), 1u);
  Run(1.5f);
  EXPECT_LT(grunt->UnitModel()->HP(), 100.f) << "the slide hit it";
  Run(20);
  for (const auto& p : problems) ADD_FAILURE() << p;
  EXPECT_TRUE(actors().MonsterDict.empty());
}

}  // namespace
}  // namespace qm::testing
