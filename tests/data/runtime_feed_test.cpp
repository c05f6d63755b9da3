// What the game data hands the runtime services: the texts and sounds of the
// tables, and the profile's language, sound options and beginner-tip rule,
// read live (the daily reset's link: game_data_day_test.cpp).
#include "data/runtime_feed.h"

#include <gtest/gtest.h>

#include "app/localize_manager.h"
#include "app/sound_table.h"
#include "app/ui_transition.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

// Loads its seven rows before the test body runs but hands nothing to the services: each test
// calls FeedTables itself, and LinkProfile too where the profile matters.
class RuntimeFeedTest : public TableTest {
 protected:
  RuntimeFeedTest() {
    Load(TableAsset()
             .Row("Localize_Common_1", "Localize", R"("en": "Hello", "de": "Hallo")")
             .Row("Localize_Tip_Beginner_1", "Localize", R"("en": "Aim low.")")
             .Row("Localize_Tip_2", "Localize", R"("en": "Upgrade cards.")")
             .Row("Sound_BGM_Main_1", "Sound", R"("volum": 0.6, "play_type": "BGM", "clip": "bgm_lobby")")
             .Row("Sound_SFX_UI_1", "Sound", R"("volum": 0.5, "play_type": "PlayOneShot", "clip": "ui_click")")
             .Row("DefineValue_SOUND_SFX_PLAY_LIMIT", "DefineValue", R"("value": 20.9)")
             .Row("DefineValue_BIGIINER_TIP_APPEAR_TROPHY", "DefineValue", R"("value": 100)"));
  }
};

TEST_F(RuntimeFeedTest, TheTablesTextsAndSoundsReachTheirServices) {
  RuntimeFeed::FeedTables();
  LocalizeManager& localize = LocalizeManager::Instance();
  // Language 15 reads the "de" column, so the text below is Hallo and not the English Hello.
  localize.Initialize(15);
  EXPECT_EQ(LocalizeManager::Localize("Localize_Common_1"), "Hallo");
  // Localize_Tip_2 is a tip as well, but must stay out of the beginner list.
  EXPECT_EQ(localize.localizeTipBeginnerKeyList, std::vector<std::string>{"Localize_Tip_Beginner_1"});

  const SoundTable& sounds = SoundTable::Get();
  // Fatal, because the next checks dereference the result and Find gives null for an unknown key.
  ASSERT_NE(sounds.Find("Sound_BGM_Main_1"), nullptr);
  EXPECT_EQ(sounds.Find("Sound_BGM_Main_1")->clip, "bgm_lobby");
  EXPECT_FLOAT_EQ(sounds.Find("Sound_BGM_Main_1")->volum, 0.6f);
  EXPECT_EQ(sounds.Find("Sound_SFX_UI_1")->play_type, eSoundPlayType::PlayOneShot);
  EXPECT_EQ(sounds.Find("Sound_Missing"), nullptr);
  EXPECT_EQ(sounds.playLimit, 20) << "the tuning constant, truncated";
}

TEST_F(RuntimeFeedTest, TheProfileIsReadLiveOnceLinked) {
  UserData& user = Data::User();
  user.optionData.isBGM = true;
  user.optionData.isSFX = false;
  RuntimeFeed::FeedTables();
  RuntimeFeed::LinkProfile();

  const SoundTable& sounds = SoundTable::Get();
  EXPECT_TRUE(sounds.BGMOn());
  EXPECT_FALSE(sounds.SFXOn());
  // Neither FeedTables nor LinkProfile runs again before the check, so a copy taken while linking
  // would still answer true.
  user.optionData.isBGM = false;
  EXPECT_FALSE(sounds.BGMOn()) << "an option changed later is read at its next use";

  LocalizeManager::Instance().ChangeLanguage(15);
  EXPECT_EQ(user.systemLanguage, 15) << "the profile keeps the choice";
  // Linking twice must not stack handlers: a second subscription would make the count below 2.
  RuntimeFeed::LinkProfile();
  LocalizeManager::Instance().ChangeLanguage(34);
  EXPECT_EQ(user.systemLanguage, 34);
  EXPECT_EQ(LocalizeManager::Instance().onChangeLocalize.count(), 1u) << "linked again, still one subscription";
}

TEST_F(RuntimeFeedTest, BeginnersTipsLastUpToTheTrophyThreshold) {
  RuntimeFeed::FeedTables();
  RuntimeFeed::LinkProfile();
  // Both tips carry only an "en" text, and the loop compares with the English wording.
  LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
  GameObject& object = engine.world().CreateObject("UITransition");
  UITransition& transition = object.AddComponent<UITransition>();
  for (int trophy : {100, 101}) {
    Data::User().trophy = trophy;
    bool sawOther = false;
    // One draw could show the beginner tip by chance, so 32 draws are OR-ed. At 100 trophies, the
    // threshold itself, none may show the other tip; at 101 at least one must.
    for (int i = 0; i < 32; ++i) sawOther |= transition.Show(true).TextTip() == "TIP\nUpgrade cards.";
    EXPECT_EQ(sawOther, trophy > 100) << trophy << " trophies";
  }
}

}  // namespace
}  // namespace qm::testing
