/*
 * Follows one buff through its price per level, its level limits, its first grant and its value.
 * The trophy shop's level sets the limit in force, while GetMaxLevel stays at the highest one. The
 * value is 0 until the buff is owned.
 */
#include <gtest/gtest.h>

#include "foundation/global_data.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

class BuffDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
    // High enough to open the town tab; with it locked, even an owned buff has the value 0.
    game.User().level = 10;
  }
  GameData game;
};

TEST_F(BuffDataTest, BuffsCostBuffCoinsByLevelAndTheTrophyShopCapsThem) {
  BuffData* atk = game.GetBuffData("Buff_101006");
  // Cost: 100 at levels 0 and 1, then 100 + (L - 1) x 50.
  for (auto [level, cost] : {std::pair{0, 100}, {1, 100}, {2, 150}, {5, 300}}) {
    EXPECT_EQ(static_cast<BuffLevelData&>(*atk->GetLevelData(level)).CostBuffCoin(), cost) << level;
  }
  // A level far beyond the maximum of 5 still yields a row, not null.
  EXPECT_NE(atk->GetLevelData(99), nullptr);
  EXPECT_EQ(atk->GetMaxLevel(), 5);
  EXPECT_EQ(atk->GetBuildUpgradeMaxLevel(), 3);
  game.BuildingTrophyShopData()->SetExist();
  game.BuildingTrophyShopData()->AddLevel(1);
  EXPECT_EQ(atk->GetBuildUpgradeMaxLevel(), 5);
  EXPECT_EQ(atk->GetMaxLevel(), 5);  // the cap moves, the maximum does not
  EXPECT_TRUE(atk->IsLock());
  EXPECT_FLOAT_EQ(game.GetBuffValue("Buff_101006"), 0);
  game.User().AddBuff("Buff_101006");
  EXPECT_FLOAT_EQ(game.GetBuffValue("Buff_101006"), 0.05f);
  EXPECT_EQ(atk->GetValueText(0.0525f), "5.25%");
  game.User().level = 3;  // the town tab is locked
  EXPECT_FLOAT_EQ(game.GetBuffValue("Buff_101006"), 0);
}

}  // namespace
}  // namespace qm::testing
