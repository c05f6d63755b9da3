// The display names of the game's enumerations and rewards and the town
// characters' lines, read through the localisation manager from rows the
// game data handed it.
#include "data/localize_names.h"

#include <gtest/gtest.h>

#include "app/localize_manager.h"
#include "data/runtime_feed.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

// Builds one JSON field, so "Gold" becomes "en": "Gold". The text goes in unescaped: a quote or
// backslash in it would break the row.
std::string En(const std::string& text) { return "\"en\": \"" + text + "\""; }

// Fills the text table in the constructor, before a test body runs. Rows are collected, loaded and
// fed to the runtime before the manager is initialised in English, the one language they carry.
class LocalizeNamesTest : public TableTest {
 protected:
  LocalizeNamesTest() {
    TableAsset asset;
    asset.Row("Localize_NPC_Script_GemMine_1", "Localize", En("Gems grow slowly."))
        .Row("Localize_NPC_Script_Castle_1", "Localize", En("Welcome home."))
        .Row("Localize_RewardIName_1", "Localize", En("Gold"))
        .Row("Localize_Null_0", "Localize", En("Artifact"))
        .Row("Localize_Card_Name_1", "Localize", En("Knight"))
        .Row("Localize_Skin_Name_1", "Localize", En("Frost Cape"));
    // Each of these texts is its own key plus "!", so an expected value shows which key was
    // picked.
    for (const char* key : {"Localize_GradeName_1", "Localize_GradeName_4", "Localize_SlingType_3",
                            "Localize_ShopMenu_1", "Localize_ShopMenu_11", "Localize_Battle_3",
                            "Localize_Tavrendel_Condition_1", "Localize_ShopProductName_6002",
                            "Localize_ShopProductName_20004", "Localize_RewardIName_56"})
      asset.Row(key, "Localize", En(std::string(key) + "!"));
    // A card or skin name takes two steps: Card_10001 gives the name key Localize_Card_Name_1,
    // whose Localize row gives "Knight".
    asset.Row("Card_10001", "Card", R"("name_key": "Localize_Card_Name_1", "sprite_name": "Card_10001", "grade_type": "Normal")")
        .Row("Skin_1", "Skin", R"("name_key": "Localize_Skin_Name_1", "sprite_name": "Skin_1")");
    Load(asset);
    RuntimeFeed::FeedTables();
    LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
  }
};

// A building has at most one script row here, so the random pick has a single outcome and can be
// compared exactly. None gets the castle's line.
TEST_F(LocalizeNamesTest, TownCharactersSpeakTheirBuildingsLines) {
  EXPECT_EQ(LocalizeNames::LocalizeRandomTavrendelNPCScript(eTavrendelType::GemMine), "Gems grow slowly.");
  EXPECT_EQ(LocalizeNames::LocalizeRandomTavrendelNPCScript(eTavrendelType::None), "Welcome home.");
  EXPECT_EQ(LocalizeNames::LocalizeRandomTavrendelNPCScript(eTavrendelType::Skin), "") << "an empty list";
}

TEST_F(LocalizeNamesTest, EnumerationsAndRewardsHaveDisplayNames) {
  EXPECT_EQ(LocalizeNames::Localize(eGradeType::Legend), "Localize_GradeName_4!");
  EXPECT_EQ(LocalizeNames::Localize(eGradeType::None), "Localize_GradeName_1!");
  EXPECT_EQ(LocalizeNames::Localize(eSlingType::Penetrate), "Localize_SlingType_3!");
  // A key with no row comes back as the key plus " Not Find". A type with no key at all, such as
  // eTavrendelConditionType::None, gives the empty text instead.
  EXPECT_EQ(LocalizeNames::Localize(eCardType::Skill), "Localize_CardTypeName_2 Not Find");
  EXPECT_EQ(LocalizeNames::Localize(eTavrendelConditionType::CastleLevel), "Localize_Tavrendel_Condition_1!");
  EXPECT_EQ(LocalizeNames::Localize(eTavrendelConditionType::None), "");
  EXPECT_EQ(LocalizeNames::Localize(eLockContentsType::BattlePass), "Localize_Battle_3!");
  EXPECT_EQ(LocalizeNames::Localize(eLockContentsType::ShopTab), "");
  EXPECT_EQ(LocalizeNames::LocalizeShopMenuName(eShopType::GrowthBoosterPackage), "Localize_ShopMenu_11!");
  EXPECT_EQ(LocalizeNames::LocalizeShopMenuName(eShopType::PigBank), "Localize_ShopMenu_1!");

  // key names the table row behind a reward, filled here for Card only; nameKey is the expected
  // localisation key, not the translated text.
  struct Case {
    eRewardType type;
    const char* key;
    std::string nameKey;
  };
  // RewardNameKey does not need a Localize row: Localize_RewardIName_6 has none here and is still
  // returned. Card_99999, missing from the card table, gives an empty key, as do GoldRate and
  // ShopRuneBoxA.
  const Case cases[] = {
      {eRewardType::Gold, "", "Localize_RewardIName_1"},
      {eRewardType::Exp, "", "Localize_RewardIName_6"},
      {eRewardType::SkinScroll, "", "Localize_RewardIName_7"},
      {eRewardType::PvPTicket, "", "Localize_RewardIName_9"},
      {eRewardType::Card, "Card_10001", "Localize_Card_Name_1"},
      {eRewardType::Card, "Card_99999", ""},
      {eRewardType::LegendCardBundle, "", "Localize_RewardIName_24"},
      {eRewardType::RareRuneBundle, "", "Localize_Null_0"},
      {eRewardType::RuneBestBox, "", "Localize_Null_0"},
      {eRewardType::DiamondBox, "", "Localize_RewardIName_56"},
      {eRewardType::ShopCardBoxB, "", "Localize_ShopProductName_6002"},
      {eRewardType::TrophyTradeBooster, "", "Localize_ShopProductName_20004"},
      {eRewardType::NoAds, "", "Localize_RewardIName_10"},
      {eRewardType::GoldRate, "", ""},
      {eRewardType::ShopRuneBoxA, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalizeNames::RewardNameKey(c.type, c.key), c.nameKey) << int(c.type) << " " << c.key;
  EXPECT_EQ(LocalizeNames::Localize(eRewardType::GoldRate, 5, ""), "") << "no name key: the empty text";
  EXPECT_EQ(LocalizeNames::Localize(eRewardType::ShopCardBoxB, 1, ""), "Localize_ShopProductName_6002!");
}

TEST_F(LocalizeNamesTest, NamesWithAmounts) {
  auto reward = [](eRewardType type, float amount, std::string key) {
    RewardData r;
    r.rewardType = type;
    r.amount = amount;
    r.key = std::move(key);
    return r;
  };
  EXPECT_EQ(LocalizeNames::LocalizeNameAmount(reward(eRewardType::Gold, 100, "")), "Gold x100");
  // 1.5 is exact in binary, so the float prints with no rounding tail; the whole amount above
  // prints without decimals.
  EXPECT_EQ(LocalizeNames::LocalizeNameAmount(eRewardType::Gold, 1.5f, ""), "Gold x1.5");
  EXPECT_EQ(LocalizeNames::LocalizeNameAmount(eRewardType::Card, 3, "Card_10001"), "Knight x3");
  // Without a name the suffix goes too: the result is empty, not " x3".
  EXPECT_EQ(LocalizeNames::LocalizeNameAmount(eRewardType::Card, 3, "Card_99999"), "");
  EXPECT_EQ(LocalizeNames::LocalizeNameAmount(eRewardType::Skin, 1, "Skin_1"), "Frost Cape");
  // An amount of 2 still adds no suffix here, and the text is that of the Localize_Null_0 row;
  // Rune_UserHP has no row in this fixture.
  EXPECT_EQ(LocalizeNames::LocalizeNameAmount(eRewardType::Artifact, 2, "Rune_UserHP"), "Artifact");
  EXPECT_EQ(LocalizeNames::LocalizeName(reward(eRewardType::Skin, 1, "Skin_1")), "Frost Cape");
}

}  // namespace
}  // namespace qm::testing
