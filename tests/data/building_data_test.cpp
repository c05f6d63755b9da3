#include <gtest/gtest.h>

#include "game_data_fixture.h"

namespace qm::testing {
namespace {

class BuildingDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
  }
  // What the town popup does when the player starts a step.
  void StartStep(BuildingData& building) {
    game.User().SubGold(int(building.GetLevelUpPrice()));
    building.startLevelUpTime = UtilTime::Now();
  }
  GameData game;
};

TEST_F(BuildingDataTest, TheTownHasItsFiveBuildingsAndRepairsMissingOnes) {
  ASSERT_EQ(game.BuildingDataList.size(), 5u);
  EXPECT_EQ(game.BuildingDataList[0]->Key, "Tavrendel_10001");
  EXPECT_EQ(game.GetBuildingData("Tavrendel_40001"), game.BuildingGemMineData());
  EXPECT_EQ(game.GetBuildingData("Tavrendel_99999"), nullptr);
  for (const BuildingData* building : game.BuildingDataList) {
    EXPECT_EQ(building->level, 1);
    EXPECT_FALSE(building->isExist);
  }
  TavrendelData& town = game.User().tavrendelData;
  town.skinData.reset();
  town.gemMineData->Key.clear();
  town.castleData->level = 2;
  game.Start_Tavrendel();
  EXPECT_EQ(town.skinData->Key, "Tavrendel_30001");
  EXPECT_EQ(town.gemMineData->Key, "Tavrendel_40001");
  EXPECT_EQ(town.castleData->level, 2);
}

TEST_F(BuildingDataTest, BuildUpgradeSpeedUpAndCollectOnTheDeviceClock) {
  UserData& user = game.User();
  BuildingCastleData& castle = *game.BuildingCastleData();
  BuildingArtifactData& workshop = *game.BuildingArtifactData();
  user.gold = 1000;
  user.gem = 500;

  // The workshop needs the castle at level 2.
  EXPECT_FALSE(workshop.IsUpgrade());
  EXPECT_EQ(workshop.GetNextUpgradeCastleLevel(), 2);
  castle.SetExist();  // the first tap builds the castle and starts its gold
  EXPECT_FALSE(castle.IsUpgrade());  // level 2 needs user level 2
  user.level = 2;
  ASSERT_TRUE(castle.IsUpgrade());
  EXPECT_FLOAT_EQ(castle.GetLevelUpPrice(), 200);
  StartStep(castle);
  EXPECT_EQ(user.gold, 800);
  EXPECT_TRUE(castle.IsUpgrading());
  EXPECT_TRUE(user.tavrendelData.IsUpgrading());
  EXPECT_EQ(castle.GetLevelUpRemainTime(), TimeSpan::FromMinutes(10));

  Advance(std::chrono::minutes(9) + std::chrono::milliseconds(59800));
  EXPECT_EQ(game.GetBuildingRemainTimeGemCost(castle), 1);  // 0.2 s at 0.5 gems a second
  Advance(std::chrono::seconds(1));
  EXPECT_FALSE(castle.IsUpgrading());  // the builder is free again
  EXPECT_TRUE(castle.IsUpgradeComplete());
  EXPECT_EQ(game.GetBuildingRemainTimeGemCost(castle), 0);
  EXPECT_FALSE(user.tavrendelData.IsUpgrading());
  user.AddBuidling(castle.Key);  // collecting completes the step
  EXPECT_EQ(castle.level, 2);
  EXPECT_EQ(castle.startLevelUpTime.Ticks, 0);
  EXPECT_FALSE(castle.IsUpgradeComplete());

  // The workshop's build, finished at once for gems.
  ASSERT_TRUE(workshop.IsUpgrade());
  EXPECT_FLOAT_EQ(workshop.GetLevelUpPrice(), 150);  // the level-1 row prices the build
  StartStep(workshop);
  Advance(std::chrono::seconds(20));
  const int gems = game.GetBuildingRemainTimeGemCost(workshop);
  EXPECT_EQ(gems, 140);  // 280 s left
  user.SubGem(gems);
  user.AddBuidling(workshop.Key);
  EXPECT_TRUE(workshop.isExist);
  EXPECT_EQ(workshop.level, 1);
  EXPECT_EQ(user.gem, 360);

  // The castle's gold since it was built, at level 2's 3 gold a minute.
  Advance(std::chrono::minutes(20) + std::chrono::seconds(30));
  const int gold = castle.GetAmount();
  EXPECT_EQ(gold, 30 * 3);
  user.AddGold(gold);
  castle.ReflashMineTime();
  EXPECT_EQ(castle.GetAmount(), 0);
  // 30 min 50.8 s since the castle was built: the started minute carries over.
  EXPECT_NEAR(castle.GetPassTime().TotalSeconds(), 50.8, 0.01);
  EXPECT_EQ(user.gold, 800 - 150 + 90);
}

TEST_F(BuildingDataTest, TheLastLevelHasNoNextStep) {
  BuildingTrophyShopData& shop = *game.BuildingTrophyShopData();
  shop.SetExist();
  shop.AddLevel(5);
  EXPECT_EQ(shop.level, 2);  // capped at its two rows
  EXPECT_EQ(shop.TableNextLevelData(), nullptr);
  EXPECT_FALSE(shop.IsUpgrade());
  EXPECT_EQ(shop.GetLevelUpTime(), TimeSpan());
  EXPECT_EQ(shop.GetLevelUpRemainTime(), TimeSpan());
  EXPECT_EQ(shop.GetNextUpgradeCastleLevel(), 1);
  EXPECT_EQ(shop.TableLastLevelData()->Key, "TavrendelLevel_502");
  shop.startLevelUpTime = UtilTime::Now();
  EXPECT_TRUE(shop.IsUpgradeComplete());  // nothing left: any stamp counts as done
}

TEST_F(BuildingDataTest, ConditionsCompareWithTheCurrentValues) {
  BuildingCastleData& castle = *game.BuildingCastleData();
  castle.SetExist();
  castle.AddLevel(1);  // level 3 next: user level 3 and 100 trophies
  UserData& user = game.User();
  user.level = 3;
  user.bestTrophy = 500;
  user.trophy = 99;
  EXPECT_FALSE(castle.IsUpgrade());  // the current trophies count, not the best
  user.trophy = 100;
  EXPECT_TRUE(castle.IsUpgrade());
  EXPECT_FLOAT_EQ(castle.GetCurrentConditionValue(eTavrendelConditionType::CastleLevel), 2);
  EXPECT_FLOAT_EQ(castle.GetCurrentConditionValue(eTavrendelConditionType::None), 0);
  game.GetCardData("Card_10001")->level = 3;
  EXPECT_FLOAT_EQ(castle.GetCurrentConditionValue(eTavrendelConditionType::CardLevelUp), 2);
}

}  // namespace
}  // namespace qm::testing
