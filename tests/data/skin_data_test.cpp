/*
 * Checks when a skin is locked, what its levels cost and give, and how the skin workshop caps
 * them. Each test gets fresh game data with a new profile raised to player level 10, then changes
 * ownership or levels and asks the same objects again.
 */
#include <gtest/gtest.h>

#include "foundation/global_data.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

class SkinDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
    game.User().level = 10;
  }
  GameData game;
};

TEST_F(SkinDataTest, LimitedSkinsIgnoreTheWorkshopAndTheirCard) {
  SkinData* gold = game.GetSkinData("Skin_1001");      // ordinary, needs workshop level 1 and the knight
  SkinData* limited = game.GetSkinData("Skin_9001");   // no price: a limited edition
  EXPECT_FALSE(limited->IsBuildLock());
  EXPECT_TRUE(limited->IsExistCard());
  EXPECT_FALSE(limited->IsLock());
  EXPECT_FALSE(gold->IsBuildLock());  // the unbuilt workshop stands at level 1
  EXPECT_FALSE(gold->IsLock());
  game.GetCardData("Card_10001")->isExist = false;
  EXPECT_TRUE(gold->IsLock());  // its card not owned
  // Owning the skin outweighs the missing card, so it unlocks although the card is still gone.
  gold->SetExist();
  EXPECT_FALSE(gold->IsLock());
}

TEST_F(SkinDataTest, SkinLevelsPricesAndTheHealthBonus) {
  SkinData* gold = game.GetSkinData("Skin_1001");
  EXPECT_EQ(gold->GetMaxLevel(), 3);
  EXPECT_EQ(static_cast<SkinLevelData&>(*gold->GetLevelData(2)).CostScroll(), 20);  // 20.7 truncated
  EXPECT_EQ(gold->GetLevelData(4), nullptr);
  EXPECT_FLOAT_EQ(gold->GetAbilityValue(2), 0);  // not owned
  gold->SetExist();
  EXPECT_FLOAT_EQ(gold->GetAbilityValue(2), 0.1f + 0.05f);
  EXPECT_EQ(gold->GetAbilityStatType(), eStatType::Hp);
  EXPECT_EQ(gold->GetAbilityText(0), "0%");
  // The sign is dropped: -0.155 is shown as 15.5%.
  EXPECT_EQ(gold->GetValueText(-0.155f), "15.5%");
  EXPECT_EQ(gold->GetValueText(0.1f), "10%");
  gold->SetLevel(2);
  EXPECT_FLOAT_EQ(game.GetSkinHPRate(), 0.01f + 0.02f);
  // The workshop's cap: SkinMaxLevel 2.5 rounds to 2 (halves to even).
  EXPECT_EQ(gold->GetBuildUpgradeMaxLevel(), 2);
  // The skin was set to level 2, which equals the workshop's cap, although its own maximum is 3.
  EXPECT_TRUE(gold->IsBuildUpgradeMaxLevel());
  game.BuildingSkinData()->SetExist();
  game.BuildingSkinData()->AddLevel(1);
  EXPECT_EQ(gold->GetBuildUpgradeMaxLevel(), 4);  // 3.5 rounds to 4
}

TEST_F(SkinDataTest, TheSkinWorkshopNeverListsSkinsUnlockedAtLevelZero) {
  BuildingSkinData* workshop = game.BuildingSkinData();
  // Skin_1001 needs workshop level 1, so it is listed while the workshop is unbuilt; once that is
  // built, nothing is left to list.
  EXPECT_THAT(workshop->GetUnlockSkinDataList(), ::testing::ElementsAre(game.GetSkinData("Skin_1001")));
  workshop->SetExist();
  EXPECT_TRUE(workshop->GetUnlockSkinDataList().empty());
}

}  // namespace
}  // namespace qm::testing
