/*
 * Follows tutorial chapters through GameData: which one the lobby offers, what a running one does
 * to saving, and how completion is recorded. BeginTutorial makes a chapter current and locks
 * saves; CompleteTutorial marks it done and saves, while DropTutorial only releases it. Completion
 * lives in the profile's records and in a runtime set that is built from them and the table rows.
 * Global switches can make chapters count as done without being played.
 */
#include <filesystem>

#include "data/profile_json.h"
#include "progress_fixture.h"

namespace qm::testing {
namespace {

// CompleteTutorial takes no type and finishes the running chapter, so BeginTutorial must come
// first.
void Complete(GameData& game, eTutorialType type) {
  game.BeginTutorial(type);
  game.CompleteTutorial();
}

TEST_F(ProgressTest, WithTutorialsOffEverythingCountsAsDone) {
  GlobalData::Data().IsShowTutorial = false;
  Start();
  GameData& game = Data::Game();
  // Walking the enum's own table covers chapter types added later without a change here.
  for (const EnumEntry& entry : EnumTableOf<eTutorialType>().entries) {
    EXPECT_TRUE(game.IsTutorialComplete(eTutorialType(entry.value))) << entry.name;
  }
  EXPECT_TRUE(game.IsSimpleTutorialComplete(eSimpleTutorialType::CardInfoDragFinger));
  EXPECT_EQ(game.GetStartTutorialType(), eTutorialType::None);
}

TEST_F(ProgressTest, TheLobbyStartsChaptersInTheirOrderAsContentsOpen) {
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  // Before the battle chapter is done, the first open content's chapter.
  EXPECT_EQ(game.GetStartTutorialType(), eTutorialType::LevelQuest);
  // Once the battle chapter is done the lobby follows its fixed order, and the card upgrade comes
  // ahead of the level quest offered before.
  Complete(game, eTutorialType::Battle);
  EXPECT_EQ(game.GetStartTutorialType(), eTutorialType::CardUpgrade);
  Complete(game, eTutorialType::CardUpgrade);
  EXPECT_EQ(game.GetStartTutorialType(), eTutorialType::GuideQuestStart);
  const eTutorialType atLevelOne[] = {eTutorialType::GuideQuestStart, eTutorialType::LevelQuest,
                                      eTutorialType::Quest, eTutorialType::Shop};
  for (eTutorialType type : atLevelOne) {
    // A chapter is offered again on every call until it is completed; asking does not use it up.
    EXPECT_EQ(game.GetStartTutorialType(), type);
    Complete(game, type);
  }
  // The pass (level 2), the town (2) and PvP (3) are still locked.
  EXPECT_EQ(game.GetStartTutorialType(), eTutorialType::None);
  // Level 3 opens all three contents at once, yet the lobby still hands out their chapters one at
  // a time.
  user.level = 3;
  const eTutorialType later[] = {eTutorialType::BattlePass, eTutorialType::Tavrendel, eTutorialType::ChallengePvP};
  for (eTutorialType type : later) {
    EXPECT_EQ(game.GetStartTutorialType(), type);
    Complete(game, type);
  }
  EXPECT_EQ(game.GetStartTutorialType(), eTutorialType::None);
  // Content without a chapter of its own gives None, so opening it starts nothing.
  EXPECT_EQ(game.GetUnlockContentsAndDontTutorialType(eLockContentsType::CardTab), eTutorialType::None);
  EXPECT_EQ(game.GetUnlockContentsAndDontTutorialType(eLockContentsType::Attendance), eTutorialType::None);
}

// The mapping is static and needs neither a game nor tables, so no fixture is used.
TEST(TutorialKinds, EachContentHasItsChapter) {
  const std::pair<eLockContentsType, eTutorialType> cases[] = {
      {eLockContentsType::ShopTab, eTutorialType::Shop},
      {eLockContentsType::TavredelTab, eTutorialType::Tavrendel},
      {eLockContentsType::ChallangeTab, eTutorialType::ChallengePvP},
      {eLockContentsType::LevelQuest, eTutorialType::LevelQuest},
      {eLockContentsType::Quest, eTutorialType::Quest},
      {eLockContentsType::BattlePass, eTutorialType::BattlePass},
      {eLockContentsType::CardTab, eTutorialType::None},
      {eLockContentsType::ArenaTab, eTutorialType::None},
      {eLockContentsType::FreeCardPack, eTutorialType::None},
  };
  for (const auto& [content, chapter] : cases) EXPECT_EQ(GameData::GetTutorialType(content), chapter) << int(content);
}

TEST_F(ProgressTest, ARunningChapterHoldsSavesUntilItEndsOrIsDropped) {
  Start();
  GameData& game = Data::Game();
  game.BeginTutorial(eTutorialType::CardUpgrade);
  EXPECT_TRUE(game.IsTutorial());
  EXPECT_TRUE(game.IsTutorial(eTutorialType::CardUpgrade));
  EXPECT_FALSE(game.IsTutorial(eTutorialType::Battle));
  EXPECT_EQ(game.CurrentTutorialType(), eTutorialType::CardUpgrade);
  ASSERT_EQ(game.CurrenTableTutorialDataList.size(), 1u);
  EXPECT_TRUE(game.IsLockSaveData);
  // The request is accepted during the chapter but held back by the lock.
  Data::SaveData(0);
  engine.StepFrames(3);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));

  // Leaving the screen drops the chapter: saves go on, the chapter is not done.
  game.DropTutorial();
  EXPECT_FALSE(game.IsLockSaveData);
  EXPECT_FALSE(game.IsTutorial());
  EXPECT_EQ(game.CurrentTutorialType(), eTutorialType::None);
  EXPECT_TRUE(game.CurrenTableTutorialDataList.empty());
  EXPECT_FALSE(game.IsTutorialComplete(eTutorialType::CardUpgrade));
  // Dropping the chapter does not write the held request at once.
  engine.StepFrames(3);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));  // the wait runs every 5 s
  // A new request without delay doesn't wait for the held one and is written within these frames.
  Data::SaveData(0);
  engine.StepFrames(3);
  EXPECT_TRUE(std::filesystem::exists(ProfilePath()));
  // Removed so that the file's next appearance can only come from CompleteTutorial.
  std::filesystem::remove(ProfilePath());

  // Completing it marks the record and saves at once.
  game.BeginTutorial(eTutorialType::CardUpgrade);
  game.CompleteTutorial();
  EXPECT_FALSE(game.IsLockSaveData);
  EXPECT_TRUE(game.IsTutorialComplete(eTutorialType::CardUpgrade));
  engine.StepFrames(3);
  EXPECT_TRUE(std::filesystem::exists(ProfilePath()));
  bool marked = false;
  // The profile stores a chapter under its row key, not its type; Tutorial_3 is the card upgrade's
  // record.
  for (const TutorialData& record : User().tutorialDataList) marked |= record.Key == "Tutorial_3" && record.isComplete;
  EXPECT_TRUE(marked);
}

TEST_F(ProgressTest, SimpleHintsAreRememberedOnce) {
  Start();
  GameData& game = Data::Game();
  EXPECT_FALSE(game.IsSimpleTutorialComplete(eSimpleTutorialType::SkinDragFinger));
  game.SetSimpleTutorialComplete(eSimpleTutorialType::SkinDragFinger);
  // The second call must not add another entry.
  game.SetSimpleTutorialComplete(eSimpleTutorialType::SkinDragFinger);
  EXPECT_TRUE(game.IsSimpleTutorialComplete(eSimpleTutorialType::SkinDragFinger));
  // Hints are saved as the enum's number, so renumbering the enum would change what existing
  // profiles have seen.
  EXPECT_EQ(User().simpleTutorialDataList, std::vector<int>{2});
}

TEST(TutorialChapters, EachRunOfOneTypeIsAChapterOfItsOwn) {
  Engine engine;
  // Tutorial_1 and Tutorial_2 form one run. Tutorial_4 has the same type but comes after another
  // chapter, so it starts a run of its own.
  TableAsset asset;
  asset.Row("Tutorial_1", "Tutorial", R"("tutorial_type": "Battle")");
  asset.Row("Tutorial_2", "Tutorial", R"("tutorial_type": "Battle")");
  asset.Row("Tutorial_3", "Tutorial", R"("tutorial_type": "CardUpgrade")");
  asset.Row("Tutorial_4", "Tutorial", R"("tutorial_type": "Battle")");
  ASSERT_TRUE(Data::Tables().LoadText(asset.Text(), "fixture").ok);
  GameData& game = Data::Game();
  TutorialData stale;
  stale.Key = "Tutorial_Gone";
  stale.isComplete = true;
  game.User().tutorialDataList.push_back(stale);
  game.Start_Tutorial();
  std::vector<std::string> keys;
  for (const TutorialData& record : game.User().tutorialDataList) keys.push_back(record.Key);
  // A chapter's record takes the key of the first row in its run, hence no Tutorial_2. The unknown
  // record stays in front, and new ones are appended in row order.
  EXPECT_EQ(keys, (std::vector<std::string>{"Tutorial_Gone", "Tutorial_1", "Tutorial_3", "Tutorial_4"}));
  // A record without its row keeps its flags and completes nothing.
  EXPECT_TRUE(game.User().tutorialDataList[0].isComplete);
  // The runtime set is built from records that have a row, so the stale flag does not reach it.
  EXPECT_TRUE(game.TutorialCompletes.empty());
}

TEST_F(ProgressTest, AProfileFromBeforeTheGuideGetsItsGuideTutorialsDone) {
  struct Case {
    int version;
    bool cardUpgradeDone;
    bool forced;
  };
  // Both conditions are needed: version 1 without the card upgrade and version 2 with it are left
  // alone.
  const Case cases[] = {{0, true, true}, {1, true, true}, {1, false, false}, {2, true, false}};
  for (const Case& c : cases) {
    Data::NewGameData();
    GameData& game = Data::Game();
    game.Initialize();
    game.OnStart();
    if (c.cardUpgradeDone) game.SetForceTutorialComplete(eTutorialType::CardUpgrade);
    // Saved and read back, as an old profile would come.
    const std::string text = WriteProfileJson(game.User());
    // The text is an independent copy, so it outlives the game object replaced below.
    auto user = std::make_unique<UserData>();
    ASSERT_TRUE(ReadProfileJson(ParseJson(text).value, *user));
    // The saved text carries the version of the new profile, so the old one is set by hand after
    // reading.
    user->version = c.version;
    Data::NewGameData();
    GameData& loaded = Data::Game();
    loaded.SetUser(std::move(user));
    loaded.OnStart();
    // The check comes after OnStart, which restores completed chapters from the records; the
    // migration asks for the card upgrade among them.
    loaded.OnVersionCheck();
    EXPECT_EQ(loaded.IsTutorialComplete(eTutorialType::GuideQuestStart), c.forced) << c.version;
    EXPECT_EQ(loaded.IsTutorialComplete(eTutorialType::GuideQuestFinish), c.forced) << c.version;
    // Forcing a chapter done must not leave it running, because a running chapter would lock
    // saves.
    EXPECT_FALSE(loaded.IsTutorial());
    EXPECT_EQ(loaded.User().version, 3);
  }
}

TEST_F(ProgressTest, ATestBuildCompletesTheChaptersOutsideItsMask) {
  GlobalData::Data().IsTestMode = true;
  // The chapter types combine as bits. A chapter whose bit is missing from the mask counts as
  // completed from the start.
  GlobalData::Data().ShowTutorialMask = int(eTutorialType::Battle) | int(eTutorialType::Shop);
  Start();
  GameData& game = Data::Game();
  EXPECT_FALSE(game.IsTutorialComplete(eTutorialType::Battle));
  EXPECT_FALSE(game.IsTutorialComplete(eTutorialType::Shop));
  EXPECT_TRUE(game.IsTutorialComplete(eTutorialType::CardUpgrade));
  EXPECT_TRUE(game.IsTutorialComplete(eTutorialType::ChallengePvP));
}

}  // namespace
}  // namespace qm::testing
