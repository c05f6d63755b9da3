// Texts by key in the current language, the fallbacks and markers, random
// tips, display names, and labels that follow a language change.
#include "app/localize_manager.h"

#include <gtest/gtest.h>

#include "app/global_data.h"
#include "app/localize.h"
#include "app/memory_runtime_data.h"
#include "engine/core/engine.h"
#include "foundation/text_lookup.h"

namespace qm {
namespace {

LocalizeRow En(std::string en) {
  LocalizeRow row;
  row.en = std::move(en);
  return row;
}

class LocalizeTest : public ::testing::Test {
 protected:
  LocalizeTest() {
    LocalizeRow hello;
    hello.en = "Hello";
    hello.de = "Hallo";
    hello.ko = "Annyeong";
    hello.fr = "Bonjour";
    tables.AddLocalize("Localize_Common_1", hello);
    tables.AddLocalize("Localize_Blank", LocalizeRow{});
    tables.AddLocalize("Localize_Tip_Beginner_3", En("Drag back to aim."));
    tables.AddLocalize("Localize_Tip_7", En("Skills cost mana."));
    tables.AddLocalize("Localize_NPC_Script_GemMine_1", En("Gems grow slowly."));
    tables.AddLocalize("Localize_NPC_Script_Castle_1", En("Welcome home."));
    tables.AddLocalize("Localize_RewardIName_1", En("Gold"));
    tables.AddLocalize("Localize_Null_0", En("Artifact"));
    tables.AddLocalize("Localize_Card_Name_1", En("Knight"));
    tables.AddLocalize("Localize_Skin_Name_1", En("Frost Cape"));
    for (const char* key : {"Localize_GradeName_1", "Localize_GradeName_4", "Localize_SlingType_3",
                            "Localize_ShopMenu_1", "Localize_ShopMenu_11", "Localize_Battle_3",
                            "Localize_Tavrendel_Condition_1", "Localize_ShopProductName_6002",
                            "Localize_ShopProductName_20004", "Localize_RewardIName_56"})
      tables.AddLocalize(key, En(std::string(key) + "!"));
    tables.AddItem(ItemTable::Card, "Card_10001", {"Localize_Card_Name_1", "Card_10001", eGradeType::Normal});
    tables.AddItem(ItemTable::Skin, "Skin_1", {"Localize_Skin_Name_1", "Skin_1", eGradeType::Rare});
    RuntimeData::BindTables(&tables);
    RuntimeData::BindProfile(&profile);
  }

  Engine engine;
  MemoryRuntimeTables tables;
  MemoryRuntimeProfile profile;
  LocalizeManager& manager = LocalizeManager::Instance();
};

TEST_F(LocalizeTest, TheLanguagePicksTheCellWithEnglishAsFallback) {
  struct Case {
    int language;
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {15, "Localize_Common_1", "Hallo"},              // German
      {21, "Localize_Common_1", "Hello"},              // Italian has no cell
      {22, "Localize_Common_1", "Hello"},              // Japanese, empty cell
      {23, "Localize_Common_1", "Annyeong"},
      {14, "Localize_Common_1", "Bonjour"},
      {10, "Localize_Blank", "Localize_Blank Empty"},
      {15, "Localize_Missing", "Localize_Missing Not Find"},
  };
  for (const Case& c : cases) {
    manager.systemLanguage = c.language;
    EXPECT_EQ(LocalizeManager::Localize(c.key), c.expected) << c.language << " " << c.key;
  }
}

TEST_F(LocalizeTest, InitializeFillsTheKeyListsOnceAndTakesTheProfileLanguage) {
  profile.language = 15;
  EXPECT_EQ(manager.systemLanguage, 10) << "English until Initialize";
  manager.Initialize();
  EXPECT_EQ(manager.systemLanguage, 15);
  EXPECT_EQ(manager.localizeTipBeginnerKeyList, std::vector<std::string>{"Localize_Tip_Beginner_3"});
  EXPECT_EQ(manager.localizeTipKeyList, (std::vector<std::string>{"Localize_Tip_Beginner_3", "Localize_Tip_7"}))
      << "a beginner tip is a tip too";
  EXPECT_EQ(manager.localizeTavrendelGemMineKeyList, std::vector<std::string>{"Localize_NPC_Script_GemMine_1"});
  manager.Initialize();
  EXPECT_EQ(manager.localizeTipKeyList.size(), 2u) << "built once per run";

  EXPECT_EQ(LocalizeManager::LocalizeRandomBeginnerTip(), "Drag back to aim.");
  bool sawBeginner = false, sawOther = false;
  for (int i = 0; i < 64; ++i) {
    std::string tip = LocalizeManager::LocalizeRandomTip();
    sawBeginner |= tip == "Drag back to aim.";
    sawOther |= tip == "Skills cost mana.";
  }
  EXPECT_TRUE(sawBeginner && sawOther);
  EXPECT_EQ(LocalizeManager::LocalizeRandomTavrendelNPCScript(eTavrendelType::GemMine), "Gems grow slowly.");
  EXPECT_EQ(LocalizeManager::LocalizeRandomTavrendelNPCScript(eTavrendelType::None), "Welcome home.");
  EXPECT_EQ(LocalizeManager::LocalizeRandomTavrendelNPCScript(eTavrendelType::Skin), "") << "an empty list";
}

TEST_F(LocalizeTest, ATestBuildMayForceTheLanguage) {
  profile.language = 10;
  GlobalData::Data().ForceLanguage = SystemLanguage::German;
  manager.Initialize();
  EXPECT_EQ(manager.systemLanguage, 10) << "a release build keeps the player's language";
  GlobalData::Data().IsTestMode = true;
  manager.Initialize();
  EXPECT_EQ(manager.systemLanguage, 15);
}

TEST_F(LocalizeTest, EnumerationsAndRewardsHaveDisplayNames) {
  EXPECT_EQ(LocalizeManager::Localize(eGradeType::Legend), "Localize_GradeName_4!");
  EXPECT_EQ(LocalizeManager::Localize(eGradeType::None), "Localize_GradeName_1!");
  EXPECT_EQ(LocalizeManager::Localize(eSlingType::Penetrate), "Localize_SlingType_3!");
  EXPECT_EQ(LocalizeManager::Localize(eCardType::Skill), "Localize_CardTypeName_2 Not Find");
  EXPECT_EQ(LocalizeManager::Localize(eTavrendelConditionType::CastleLevel), "Localize_Tavrendel_Condition_1!");
  EXPECT_EQ(LocalizeManager::Localize(eTavrendelConditionType::None), "");
  EXPECT_EQ(LocalizeManager::Localize(eLockContentsType::BattlePass), "Localize_Battle_3!");
  EXPECT_EQ(LocalizeManager::Localize(eLockContentsType::ShopTab), "");
  EXPECT_EQ(LocalizeManager::LocalizeShopMenuName(eShopType::GrowthBoosterPackage), "Localize_ShopMenu_11!");
  EXPECT_EQ(LocalizeManager::LocalizeShopMenuName(eShopType::PigBank), "Localize_ShopMenu_1!");

  struct Case {
    eRewardType type;
    const char* key;
    std::string nameKey;
  };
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
    EXPECT_EQ(LocalizeManager::RewardNameKey(c.type, c.key), c.nameKey) << int(c.type) << " " << c.key;
  EXPECT_EQ(LocalizeManager::Localize(eRewardType::GoldRate, 5, ""), "") << "no name key: the empty text";
  EXPECT_EQ(LocalizeManager::Localize(eRewardType::ShopCardBoxB, 1, ""), "Localize_ShopProductName_6002!");
}

TEST_F(LocalizeTest, NamesWithAmounts) {
  auto reward = [](eRewardType type, float amount, std::string key) {
    RewardData r;
    r.rewardType = type;
    r.amount = amount;
    r.key = std::move(key);
    return r;
  };
  EXPECT_EQ(LocalizeManager::LocalizeNameAmount(reward(eRewardType::Gold, 100, "")), "Gold x100");
  EXPECT_EQ(LocalizeManager::LocalizeNameAmount(eRewardType::Gold, 1.5f, ""), "Gold x1.5");
  EXPECT_EQ(LocalizeManager::LocalizeNameAmount(eRewardType::Card, 3, "Card_10001"), "Knight x3");
  EXPECT_EQ(LocalizeManager::LocalizeNameAmount(eRewardType::Card, 3, "Card_99999"), "");
  EXPECT_EQ(LocalizeManager::LocalizeNameAmount(eRewardType::Skin, 1, "Skin_1"), "Frost Cape");
  EXPECT_EQ(LocalizeManager::LocalizeNameAmount(eRewardType::Artifact, 2, "Rune_UserHP"), "Artifact");
  EXPECT_EQ(LocalizeManager::LocalizeName(reward(eRewardType::Skin, 1, "Skin_1")), "Frost Cape");
}

TEST_F(LocalizeTest, ALanguageSwitchUpdatesLiveLabels) {
  GameObject& shown = engine.world().CreateObject("Title");
  Localize& label = shown.AddComponent<Localize>();
  std::string sunk;
  label.SetTextSink([&](const std::string& text) { sunk = text; });
  label.SetKey("Localize_Common_1");
  EXPECT_EQ(sunk, "Hello");

  GameObject& hidden = engine.world().CreateObject("Hidden");
  Localize& off = hidden.AddComponent<Localize>();
  off.SetKey("Localize_Common_1");
  hidden.SetActive(false);

  manager.ChangeLanguage(15);
  EXPECT_EQ(profile.language, 15) << "the profile keeps the choice";
  EXPECT_EQ(sunk, "Hallo");
  EXPECT_EQ(label.text(), "Hallo");
  EXPECT_EQ(off.text(), "Hello") << "an inactive label is not listening";
  hidden.SetActive(true);
  EXPECT_EQ(off.text(), "Hallo") << "and catches up when shown";

  engine.world().DestroyImmediate(shown);
  manager.ChangeLanguage(23);
  EXPECT_EQ(off.text(), "Annyeong");
  EXPECT_EQ(manager.onChangeLocalize.count(), 1u);
  EXPECT_EQ(TextLookup::Localize("Localize_Common_1"), "Annyeong") << "the foundation's texts read here too";
}

TEST_F(LocalizeTest, SubscribersMayLeaveDuringARaise) {
  int a = 0, b = 0;
  int idB = 0;
  manager.onChangeLocalize.Add([&] {
    ++a;
    manager.onChangeLocalize.Remove(idB);
  });
  idB = manager.onChangeLocalize.Add([&] { ++b; });
  manager.OnChangeLocalize();
  manager.OnChangeLocalize();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0) << "removed before its turn";
}

}  // namespace
}  // namespace qm
