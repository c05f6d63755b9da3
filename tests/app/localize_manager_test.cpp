// Texts by key in the current language, the fallbacks and markers, random
// tips, and labels that follow a language change.
#include "app/localize_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/localize.h"
#include "engine/core/engine.h"
#include "foundation/global_data.h"
#include "foundation/text_lookup.h"

namespace qm {
namespace {

// Checks how LocalizeManager turns a key and a language into text, and how Localize labels hear of
// a change. The fixture loads a small table into the manager; tests then set the language through
// the field, Initialize or ChangeLanguage and read the result back. En builds a row with only its
// English cell filled, for keys whose translations do not matter.
LocalizeText En(std::string en) {
  LocalizeText row;
  row.en = std::move(en);
  return row;
}

class LocalizeTest : public ::testing::Test {
 protected:
  LocalizeTest() {
    LocalizeText hello;
    hello.en = "Hello";
    hello.de = "Hallo";
    hello.ko = "Annyeong";
    hello.fr = "Bonjour";
    // The Korean cell is filled on purpose, to show that a language not offered is ignored even
    // when it has text. There is no skin script row, so that key list must stay empty.
    manager.SetTexts({
        {"Localize_Common_1", hello},
        {"Localize_Blank", LocalizeText{}},
        {"Localize_Tip_Beginner_3", En("Drag back to aim.")},
        {"Localize_Tip_7", En("Skills cost mana.")},
        {"Localize_NPC_Script_GemMine_1", En("Gems grow slowly.")},
        {"Localize_NPC_Script_Castle_1", En("Welcome home.")},
    });
  }

  // The engine is declared first so that it is already up when Instance() is called; the
  // constructor body runs after both members are set.
  Engine engine;
  LocalizeManager& manager = LocalizeManager::Instance();
};

TEST_F(LocalizeTest, TheLanguagePicksTheCellWithEnglishAsFallback) {
  struct Case {
    int language;
    const char* key;
    std::string expected;
  };
  // An unusable cell gives way to English (10). If English is empty too, the key comes back with "
  // Empty", and a key not in the table comes back with " Not Find".
  const Case cases[] = {
      {15, "Localize_Common_1", "Hallo"},              // German
      {21, "Localize_Common_1", "Hello"},              // Italian has no cell
      {22, "Localize_Common_1", "Hello"},              // Japanese, empty cell
      {23, "Localize_Common_1", "Hello"},              // Korean has a cell but is not offered
      {14, "Localize_Common_1", "Bonjour"},
      {10, "Localize_Blank", "Localize_Blank Empty"},
      {15, "Localize_Missing", "Localize_Missing Not Find"},
  };
  for (const Case& c : cases) {
    // Writing the field skips the check that ChangeLanguage makes, so 23 stays current here and
    // Localize itself has to fall back.
    manager.systemLanguage = c.language;
    EXPECT_EQ(LocalizeManager::Localize(c.key), c.expected) << c.language << " " << c.key;
  }
}

TEST_F(LocalizeTest, InitializeFillsTheKeyListsOnceAndTakesTheProfileLanguage) {
  EXPECT_EQ(manager.systemLanguage, 10) << "English until Initialize";
  manager.Initialize(15);
  EXPECT_EQ(manager.systemLanguage, 15);
  EXPECT_EQ(manager.localizeTipBeginnerKeyList, std::vector<std::string>{"Localize_Tip_Beginner_3"});
  // The expected order is the table's, not byte order, in which '7' would come before 'B'.
  EXPECT_EQ(manager.localizeTipKeyList, (std::vector<std::string>{"Localize_Tip_Beginner_3", "Localize_Tip_7"}))
      << "a beginner tip is a tip too";
  EXPECT_EQ(manager.localizeTavrendelGemMineKeyList, std::vector<std::string>{"Localize_NPC_Script_GemMine_1"});
  manager.Initialize(15);
  // A second Initialize must not append to the lists, which would make this 4.
  EXPECT_EQ(manager.localizeTipKeyList.size(), 2u) << "built once per run";

  // Only one beginner tip exists, so the random pick is predictable.
  EXPECT_EQ(LocalizeManager::LocalizeRandomBeginnerTip(), "Drag back to aim.");
  bool sawBeginner = false, sawOther = false;
  // If both tips are equally likely, the chance that 64 draws miss one of them is 1 in 2^63.
  for (int i = 0; i < 64; ++i) {
    std::string tip = LocalizeManager::LocalizeRandomTip();
    sawBeginner |= tip == "Drag back to aim.";
    sawOther |= tip == "Skills cost mana.";
  }
  EXPECT_TRUE(sawBeginner && sawOther);
  EXPECT_EQ(manager.localizeTavrendelCastleKeyList, std::vector<std::string>{"Localize_NPC_Script_Castle_1"});
  EXPECT_TRUE(manager.localizeTavrendelSkinKeyList.empty());
}

TEST_F(LocalizeTest, ATestBuildMayForceTheLanguage) {
  GlobalData::Data().ForceLanguage = SystemLanguage::German;
  manager.Initialize(10);
  EXPECT_EQ(manager.systemLanguage, 10) << "a release build keeps the player's language";
  GlobalData::Data().IsTestMode = true;
  // The key lists are built once, but the language is chosen again on each Initialize; in test
  // mode the forced German (15) wins over the 10 passed in.
  manager.Initialize(10);
  EXPECT_EQ(manager.systemLanguage, 15);
}

TEST_F(LocalizeTest, ALanguageSwitchUpdatesLiveLabels) {
  GameObject& shown = engine.world().CreateObject("Title");
  Localize& label = shown.AddComponent<Localize>();
  std::string sunk;
  // The sink is set before the key, so it receives the text that SetKey looks up.
  label.SetTextSink([&](const std::string& text) { sunk = text; });
  label.SetKey("Localize_Common_1");
  EXPECT_EQ(sunk, "Hello");

  GameObject& hidden = engine.world().CreateObject("Hidden");
  Localize& off = hidden.AddComponent<Localize>();
  off.SetKey("Localize_Common_1");
  hidden.SetActive(false);

  manager.ChangeLanguage(15);
  EXPECT_EQ(sunk, "Hallo");
  EXPECT_EQ(label.text(), "Hallo");
  EXPECT_EQ(off.text(), "Hello") << "an inactive label is not listening";
  hidden.SetActive(true);
  EXPECT_EQ(off.text(), "Hallo") << "and catches up when shown";

  engine.world().DestroyImmediate(shown);
  manager.ChangeLanguage(14);
  EXPECT_EQ(off.text(), "Bonjour");
  // Only the second label is still subscribed; destroying the first must have removed its
  // subscription, or the raise would call into a dead component.
  EXPECT_EQ(manager.onChangeLocalize.count(), 1u);
  EXPECT_EQ(TextLookup::Localize("Localize_Common_1"), "Bonjour") << "the foundation's texts read here too";
}

TEST_F(LocalizeTest, OnlyTheOfferedLanguagesAreReadAnyOtherIsEnglish) {
  const std::vector<SystemLanguage> offered(LocalizeManager::OfferedLanguages().begin(),
                                            LocalizeManager::OfferedLanguages().end());
  EXPECT_EQ(offered, (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::French,
                                                  SystemLanguage::German, SystemLanguage::Spanish}));
  struct Case {
    SystemLanguage asked;
    int current;
    const char* shown;
  };
  // Each row starts from the language the row before left. Korean follows German, so a current
  // language of 10 shows a reset to English rather than a refusal that keeps 15.
  const Case cases[] = {
      {SystemLanguage::German, 15, "Hallo"},
      {SystemLanguage::Korean, 10, "Hello"},  // its cell is filled, yet not offered
      {SystemLanguage::Russian, 10, "Hello"},
      {SystemLanguage::Unknown, 10, "Hello"},
      {SystemLanguage::French, 14, "Bonjour"},
  };
  for (const Case& c : cases) {
    manager.ChangeLanguage(int(c.asked));
    EXPECT_EQ(manager.systemLanguage, c.current) << "the language shown as current, asked " << int(c.asked);
    EXPECT_EQ(LocalizeManager::Localize("Localize_Common_1"), c.shown) << int(c.asked);
  }
  manager.Initialize(23);
  EXPECT_EQ(manager.systemLanguage, 10) << "a profile's language the game does not offer starts in English";
  manager.Initialize(34);
  EXPECT_EQ(manager.systemLanguage, 34);
}

TEST_F(LocalizeTest, SubscribersMayLeaveDuringARaise) {
  int a = 0, b = 0;
  int idB = 0;
  // idB is captured by reference because the second subscriber gets its id only after this one is
  // added. On the first raise this callback removes the other before its turn; on the second it
  // removes an id that is already gone, which must do no harm.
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
