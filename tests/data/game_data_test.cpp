/*
 * Runs the profile's life cycle against real files: first start, save and backup, damaged and
 * newer files, migration by version, and cloud restore. A profile is loaded or created, its lists
 * are rebuilt from the tables, OnVersionCheck brings older versions up to 3, and a later save
 * writes the result. Each successful save over an existing file keeps the previous one as a
 * backup. A cloud text takes the same route, but replaces the live game only once it has proved
 * valid.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/profile_json.h"
#include "engine/record/char_array_record.h"
#include "engine/record/file_io.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

// The profile as the file on disk holds it now.
JsonValue SavedProfile(const std::string& path) {
  // An unreadable record gives an empty JsonValue, so a caller's AsInt(-1) returns -1 and a
  // missing version can't pass for version 0.
  CharArrayReadResult record = ReadCharArrayRecord(ReadWholeFile(path).data);
  return record ? ParseJson(record.text).value : JsonValue();
}

void WriteProfile(const std::string& path, const std::string& jsonText) {
  // Writes the file directly, without SaveData, so no backup arises. The temporary stream closes
  // at the end of this statement, and the file is complete on return.
  std::ofstream(path, std::ios::binary) << WriteCharArrayRecord(jsonText);
}

std::vector<std::string> KeysOf(const std::vector<std::unique_ptr<ArenaData>>& list) {
  std::vector<std::string> keys;
  for (const auto& entry : list) keys.push_back(entry->Key);
  return keys;
}

TEST_F(GameDataTest, AFirstStartSavesAtVersionZeroThenMigrates) {
  ASSERT_EQ(Data::InitializeGameData(), eDataResult::Success);
  JsonValue saved = SavedProfile(ProfilePath());
  EXPECT_EQ(saved["version"].AsInt(-1), 0);  // the save comes before the migration
  EXPECT_TRUE(saved["isInitialize"].AsBool());
  const UserData& user = Data::User();
  EXPECT_EQ(user.version, 3);
  // The migration's PvP part gives every new player the PvP starting state.
  EXPECT_EQ(user.bestPvPTier, 1);
  EXPECT_EQ(user.bestPvPSeasonTier, 1);
  EXPECT_EQ(user.pvpSeason, user.season);
  EXPECT_EQ(user.pvpBattlePassData.skinLimitedIndex, 0);
  EXPECT_EQ(user.pvpTicket.pvpTicket, 5);
  // The rebuild made every collection record and the five buildings.
  EXPECT_EQ(user.cardDataList.size(), 3u);
  EXPECT_EQ(user.artifactDataList.size(), 3u);
  EXPECT_TRUE(user.tavrendelData.trophyShopData);
  // The clock reads the new profile's offset.
  EXPECT_EQ(UtilTime::Now().Ticks, DateTime::FromCivil(2027, 1, 1).Ticks + user.localTimeOffset.Ticks);
  // The autosave then writes the migrated profile.
  Data::SaveData(0);
  // SaveData(0) only asks for a save; the file is written while frames run.
  engine.StepFrames(2);
  EXPECT_EQ(SavedProfile(ProfilePath())["version"].AsInt(-1), 3);
}

TEST_F(GameDataTest, DestroyingDataAtStartBehavesLikeAFirstStart) {
  ASSERT_EQ(Data::InitializeGameData(), eDataResult::Success);
  Data::User().gold = 12345;
  ASSERT_TRUE(Data::Game().SaveData());
  ASSERT_TRUE(Data::Game().SaveData());  // now with a backup
  engine.prefs().SetInt("Terms", 1);
  Data::DestoryGameData();
  // The backup has to go too, not just the profile.
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_FALSE(engine.prefs().HasKey("Terms"));
  Data::InitializeGameData();
  // 500 is a new profile's gold, so neither the old file nor its backup was read.
  EXPECT_EQ(Data::User().gold, 500);
}

// The starting state of an old profile and which migration parts are expected to run on it.
struct MigrationCase {
  const char* name;
  int version;
  bool cardUpgradeDone;
  bool pvpPart;
  bool guideTutorialsForced;
};

TEST_F(GameDataTest, MigrationTable) {
  // Versions below 3 get the PvP part. The guide chapters are forced only for a profile from
  // before version 2 that has finished the card upgrade.
  const MigrationCase cases[] = {
      {"version 0", 0, false, true, false},
      {"version 1 with the card upgrade done", 1, true, true, true},
      {"version 1 without it", 1, false, true, false},
      {"version 2 with the card upgrade done", 2, true, true, false},
      {"version 3", 3, true, false, false},
  };
  for (const MigrationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a game of its own, so completed chapters don't leak into the next case.
    GameData game;
    StartNewProfile(game);
    UserData& user = game.User();
    user.version = c.version;
    user.bestPvPTier = 2;
    user.bestPvPSeasonTier = 2;
    user.pvpSeason = 1;
    user.pvpTrophy = 250;  // in tier 2, whose floor is 200
    user.pvpTicket.pvpTicket = 1;
    // This must come before OnVersionCheck, which looks at the chapter to decide on the guide
    // tutorials.
    if (c.cardUpgradeDone) game.SetForceTutorialComplete(eTutorialType::CardUpgrade);
    game.OnVersionCheck();
    EXPECT_EQ(user.version, 3);
    if (c.pvpPart) {
      EXPECT_EQ(user.bestPvPTier, 1);
      EXPECT_EQ(user.pvpSeason, user.season);
      // The trophies fall to the floor of their tier: 250 becomes 200, which still lies in tier 2.
      // That is why the season tier reads 2 while the all-time best restarts at 1.
      EXPECT_EQ(user.pvpTrophy, 200);
      EXPECT_EQ(user.bestPvPSeasonTier, 2);  // the tier the crowns stand in
      EXPECT_EQ(user.bestPvPSeasonTrophy, 200);
      EXPECT_EQ(user.pvpTicket.pvpTicket, 5);
    } else {
      EXPECT_EQ(user.bestPvPTier, 2);
      EXPECT_EQ(user.pvpSeason, 1);
      EXPECT_EQ(user.pvpTrophy, 250);
      EXPECT_EQ(user.pvpTicket.pvpTicket, 1);
    }
    EXPECT_EQ(game.IsTutorialComplete(eTutorialType::GuideQuestStart), c.guideTutorialsForced);
    EXPECT_EQ(game.IsTutorialComplete(eTutorialType::GuideQuestFinish), c.guideTutorialsForced);
    // Forced chapters are saved as complete.
    const bool savedComplete = std::any_of(user.tutorialDataList.begin(), user.tutorialDataList.end(),
                                           [](const TutorialData& t) { return t.Key == "Tutorial_5" && t.isComplete; });
    EXPECT_EQ(savedComplete, c.guideTutorialsForced);
  }
}

TEST_F(GameDataTest, TheLadderListsFollowTheTableAndKeepTheirProgress) {
  GameData game;
  UserData& user = game.User();
  // The profile holds a stale key both in the middle and at the end, and lacks Arena_3.
  // Start_Arena has to drop the stale ones, keep the others with their progress, and append the
  // missing one.
  user.arenaList.push_back(std::make_unique<ArenaData>("Arena_1"));
  user.arenaList.back()->rewardNum = 2;
  user.arenaList.push_back(std::make_unique<ArenaData>("Arena_Stale"));
  user.arenaList.push_back(std::make_unique<ArenaData>("Arena_2"));
  user.arenaList.push_back(std::make_unique<ArenaData>("Arena_Stale"));
  game.Start_Arena();
  EXPECT_THAT(KeysOf(user.arenaList), ElementsAre("Arena_1", "Arena_2", "Arena_3"));
  EXPECT_EQ(user.arenaList[0]->rewardNum, 2);
  // A new record starts at 1, the number of the first milestone to claim.
  EXPECT_EQ(user.arenaList[2]->rewardNum, 1);
  EXPECT_TRUE(user.arenaList[2]->isMonsterInfo);
  game.Start_PvP();
  ASSERT_EQ(user.pvpList.size(), 2u);
  EXPECT_EQ(user.pvpList[1]->Key, "PvPTier_2");
}

TEST_F(GameDataTest, ADamagedProfileLoadsTheBackupAndThePlayerIsToldOnce) {
  GameData first;
  StartNewProfile(first);
  // The second save turns this one into the backup, so 111 is what a fallback can bring back; the
  // 222 is lost.
  first.User().gold = 111;
  ASSERT_TRUE(first.SaveData());
  first.User().gold = 222;
  ASSERT_TRUE(first.SaveData());
  std::ofstream(ProfilePath(), std::ios::binary) << "not a profile";

  GameData game;
  game.LoadData();
  EXPECT_EQ(game.User().gold, 111);
  EXPECT_EQ(game.LoadReport().source, ProfileSource::Backup);
  EXPECT_EQ(game.TakeLoadNotice(), ProfileLoadNotice::FromBackup);
  // Taking the notice clears it.
  EXPECT_EQ(game.TakeLoadNotice(), ProfileLoadNotice::None);
  // The unreadable file is moved aside, not deleted, and no new profile is written until the next
  // save.
  EXPECT_THAT(folder.Files(), ElementsAre("key_user.bin.bak", "key_user.bin.damaged"));
}

TEST_F(GameDataTest, AProfileOfANewerSchemaIsCopiedAsideBeforeItIsSavedOver) {
  // The field newThing is unknown here and would be lost in a normal save, which makes the
  // untouched copy necessary.
  const std::string text = R"({"version":4,"isInitialize":true,"gold":9,"newThing":[1]})";
  WriteProfile(ProfilePath(), text);
  GameData game;
  game.LoadData();
  EXPECT_EQ(game.User().version, 4);
  game.OnVersionCheck();
  ASSERT_TRUE(game.SaveData());
  // The second save shows that the copy stays as it is while the backup is made as usual.
  ASSERT_TRUE(game.SaveData());
  EXPECT_THAT(folder.Files(), ElementsAre("key_user.bin", "key_user.bin.bak", "key_user.bin.v4"));
  EXPECT_EQ(ReadCharArrayRecord(ReadWholeFile(ProfilePath() + ".v4").data).text, text);
}

TEST_F(GameDataTest, ALockedSaveWritesNothing) {
  GameData game;
  StartNewProfile(game);
  ASSERT_TRUE(game.SaveData());
  const std::string before = ReadWholeFile(ProfilePath()).data;
  game.IsLockSaveData = true;
  game.User().gold = 1;
  // A locked save still reports success, so true does not mean that the file was written.
  EXPECT_TRUE(game.SaveData());
  EXPECT_EQ(ReadWholeFile(ProfilePath()).data, before);
  EXPECT_THAT(folder.Files(), ElementsAre("key_user.bin"));
}

class CloudRestoreTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Data::InitializeGameData();
    // The file still holds 500, so 777 shows that the game in memory was neither replaced nor
    // reloaded.
    Data::User().gold = 777;  // progress not yet saved
  }
};

TEST_F(CloudRestoreTest, EmptyAndInvalidCloudTextsReplaceNothing) {
  const std::string before = ReadWholeFile(ProfilePath()).data;
  // The texts fail at different points: nothing at all, broken JSON, an array, an object without
  // fields, and a profile that was never initialized.
  for (const char* text : {"", "{not json", "[1,2]", "{}", R"({"version":3,"isInitialize":false})"}) {
    SCOPED_TRACE(text);
    cloud.text = text;
    GameData* live = &Data::Game();
    EXPECT_FALSE(Data::InitializeCloudLoad());
    // The same address means that the live object itself was kept, so references to it stay valid.
    EXPECT_EQ(&Data::Game(), live);
    EXPECT_EQ(Data::User().gold, 777);
    EXPECT_EQ(ReadWholeFile(ProfilePath()).data, before);
  }
}

TEST_F(CloudRestoreTest, AVersionTwoCloudProfileIsRebuiltMigratedAndSaved) {
  // The PvP part must lower the best tier from 3 to 1 and set the PvP season to the profile's
  // season, 2.
  cloud.text = R"({"version":2,"isInitialize":true,"gold":4242,"level":5,"bestPvPTier":3,"season":2,)"
               R"("cardDataList":[{"Key":"Card_10001","level":4,"isExist":true}]})";
  ASSERT_TRUE(Data::InitializeCloudLoad());
  const UserData& user = Data::User();
  EXPECT_EQ(user.gold, 4242);
  EXPECT_EQ(user.version, 3);
  EXPECT_EQ(user.bestPvPTier, 1);
  EXPECT_EQ(user.pvpSeason, 2);
  EXPECT_EQ(user.cardDataList.size(), 3u);  // the rebuild added the other cards
  EXPECT_EQ(Data::Game().GetCardData("Card_10001")->level, 4);
  JsonValue saved = SavedProfile(ProfilePath());
  EXPECT_EQ(saved["version"].AsInt(-1), 3);
  EXPECT_EQ(saved["gold"].AsInt(-1), 4242);
  // The cloud text was written as it came before the migrated profile replaced it.
  bool missing = false;
  std::string why;
  ProfileLoadResult backup;
  ASSERT_TRUE(ProfileStorage::ReadProfileFile(ProfilePath() + ".bak", backup, missing, why)) << why;
  // The backup equals the cloud text exactly, so the state before migration can still be
  // recovered.
  EXPECT_EQ(backup.text, cloud.text);
}

TEST_F(CloudRestoreTest, TheCloudCopyIsTheProfileText) {
  const std::string text = Data::Game().SaveToCloudJson();
  EXPECT_TRUE(GameData::IsValidProfileText(text));
  UserData copy;
  ASSERT_TRUE(ReadProfileJson(ParseJson(text).value, copy));
  EXPECT_EQ(copy.gold, 777);
  // Writing the copy again gives the same text, so reading it back lost no field that the writer
  // puts out.
  EXPECT_EQ(WriteProfileJson(copy), text);
}

}  // namespace
}  // namespace qm::testing
