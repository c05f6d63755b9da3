/*
 * Checks the tables behind a player's progress: level quests, battle passes, guide steps,
 * tutorials, quest tasks and attendance, along with texts, sounds and analytics names. Some
 * lookups count places in the table, some search a number column, and quest tasks are drawn at
 * random from the rows open at a level. The rows are written with numbers that disagree with their
 * places, so a lookup using the wrong one fails. Random draws are repeated and gathered into sets,
 * which makes the outcome comparable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/table_data.h"
#include "table_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

using TableProgressTest = TableTest;

// Turns a list of rows into their keys, in the same order, so that a failed match prints names and
// not pointers.
std::vector<std::string> KeysOfRows(const std::vector<const TableTutorialData*>& rows) {
  std::vector<std::string> keys;
  for (const TableTutorialData* row : rows) keys.push_back(row->Key);
  return keys;
}

TEST_F(TableProgressTest, PlaceLookupsTakeTheNthRowAndNothingOutsideTheTable) {
  Load(TableAsset()
           .Row("LevelQuest_1", "LevelQuest", R"("level": 2)")
           .Row("LevelQuest_2", "LevelQuest", R"("level": 1)")
           .Row("BattlePass_7", "BattlePass", R"("num": 5)")
           .Row("PvPBattlePass_1", "PvPBattlePass", R"("num": 1)")
           .Row("PvPBattlePass_2", "PvPBattlePass", R"("num": 2)"));
  // Place 1 returns the row whose level column says 2. Despite its name the argument is a place
  // counted from 1, and the column is not consulted.
  EXPECT_EQ(TableData::GetTableLevelQuestDataWithLevel(1)->level, 2);
  EXPECT_EQ(TableData::GetTableLevelQuestDataWithLevel(2)->level, 1);
  EXPECT_EQ(TableData::GetTableLevelQuestCount(), 2);
  EXPECT_EQ(TableData::GetTableBattlePassDataWithNumber(1)->num, 5);
  EXPECT_EQ(TableData::GetTableBattlePassCount(), 1);
  EXPECT_EQ(TableData::GetTablePvPBattlePassCount(), 2);
  EXPECT_EQ(TableData::GetTablePvPBattlePassDataWithNumber(2)->Key, "PvPBattlePass_2");
  // Both tables have two rows, so 3 is the first place past the end. Places outside give null and
  // are not bounded to the table.
  for (int outside : {0, -1, 3}) {
    EXPECT_EQ(TableData::GetTableLevelQuestDataWithLevel(outside), nullptr) << outside;
    EXPECT_EQ(TableData::GetTablePvPBattlePassDataWithNumber(outside), nullptr) << outside;
  }
  EXPECT_EQ(TableData::GetTableBattlePassDataWithNumber(2), nullptr);
}

TEST_F(TableProgressTest, GuideStepsAreFoundByNumberAndFollowedInTableOrder) {
  Load(TableAsset()
           .Row("Guide_1", "Guide", R"("num": 5, "guide_type": "BattleWin", "gift_key_list": ["Gift_Gold"])")
           .Row("Guide_2", "Guide", R"("num": 7, "count_type": "Arrival")")
           .Row("Guide_3", "Guide", R"("num": 5)")
           .Row("Guide_4", "Guide", R"("num": 9)"));
  // Two steps carry the number 5, and the first in the table is the one found.
  EXPECT_EQ(TableData::GetTableGuideData(5)->Key, "Guide_1");
  EXPECT_EQ(TableData::GetNextTableGuideData(5)->Key, "Guide_2");
  // The next step is simply the following row, even though its number drops from 7 back to 5.
  // Following by number would have given Guide_4.
  EXPECT_EQ(TableData::GetNextTableGuideData(7)->Key, "Guide_3");
  EXPECT_EQ(TableData::GetNextTableGuideData(9), nullptr);
  // A number that no step has leads to null, just as the last step does, so null alone does not
  // mean that the guide is finished.
  EXPECT_EQ(TableData::GetNextTableGuideData(8), nullptr);
  EXPECT_EQ(TableData::GetTableGuideData(8), nullptr);
  EXPECT_EQ(TableData::GetFirstTableGuideData()->Key, "Guide_1");
  EXPECT_EQ(TableData::GetTableGuideData(5)->guide_type, eGuideType::BattleWin);
  // The row writes a list with one key, and gift_key holds that key.
  EXPECT_EQ(TableData::GetTableGuideData(5)->gift_key, "Gift_Gold");
  EXPECT_EQ(TableData::GetTableGuideData(7)->count_type, eGuideCountType::Arrival);
  Load(TableAsset());
  EXPECT_EQ(TableData::GetFirstTableGuideData(), nullptr);
}

TEST_F(TableProgressTest, TutorialPagesAreListedByExactTypeInTableOrder) {
  Load(TableAsset()
           .Row("Tutorial_3", "Tutorial", R"("tutorial_type": "Battle", "page_num": 1)")
           .Row("Tutorial_1", "Tutorial", R"("tutorial_type": "Shop", "focus_type": "Drag")")
           .Row("Tutorial_2", "Tutorial", R"("tutorial_type": "battle", "page_num": 2)")
           .Row("Tutorial_4", "Tutorial", R"("tutorial_type": "Battle, Shop")"));
  EXPECT_THAT(KeysOfRows(TableData::GetTutorialDataList(eTutorialType::Battle)),
              ElementsAre("Tutorial_3", "Tutorial_2"));
  EXPECT_THAT(KeysOfRows(TableData::GetTutorialDataList(eTutorialType::Shop)), ElementsAre("Tutorial_1"));
  EXPECT_TRUE(TableData::GetTutorialDataList(eTutorialType::Quest).empty());
  EXPECT_EQ(TableData::GetTableTutorialData("Tutorial_1")->focus_type, eTutorialFocusType::Drag);
}

TEST_F(TableProgressTest, QuestTasksAreDrawnOnlyFromThoseOpenAtTheLevel) {
  Load(TableAsset()
           .Row("QuestTask_1", "QuestTask", R"("condition_level": 1, "timing_type": "EnemyKill")")
           .Row("QuestTask_2", "QuestTask", R"("condition_level": 3, "count_type": "Arrive")")
           .Row("QuestTask_3", "QuestTask", R"("condition_level": 4, "check_type": "CardKey")")
           .Row("QuestTask_4", "QuestTask", R"("condition_level": 2)"));
  std::set<std::string> drawn;
  // Tasks are open when their condition level is at most the given one, so level 3 leaves out just
  // QuestTask_3. With three tasks drawn evenly, 300 draws practically never miss one.
  for (int i = 0; i < 300; ++i) drawn.insert(TableData::GetTableQuestTaskData(3, nullptr)->Key);
  EXPECT_EQ(drawn, (std::set<std::string>{"QuestTask_1", "QuestTask_2", "QuestTask_4"}));
  // The filter receives a task key and returns true for those that may be drawn.
  auto notOne = [](const std::string& key) { return key != "QuestTask_1"; };
  for (int i = 0; i < 50; ++i) EXPECT_NE(TableData::GetTableQuestTaskData(3, notOne)->Key, "QuestTask_1");
  EXPECT_EQ(TableData::GetTableQuestTaskData(0, nullptr), nullptr);
  // QuestTask_1 is the only task open at level 1 and the filter refuses it, so the draw has to end
  // with null and not search on.
  EXPECT_EQ(TableData::GetTableQuestTaskData(1, notOne), nullptr);

  std::set<std::string> picked;
  for (int i = 0; i < 100; ++i) {
    std::vector<const TableQuestTaskData*> list = TableData::GetTableQuestTaskDataList(3, 2);
    // The size is asserted first because the next line indexes both elements. Those must differ,
    // as a list may not repeat a task.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0], list[1]);
    for (const TableQuestTaskData* task : list) picked.insert(task->Key);
  }
  EXPECT_EQ(picked, (std::set<std::string>{"QuestTask_1", "QuestTask_2", "QuestTask_4"}));
  // Asking for 9 when four tasks are open gives all four, without padding or repeats.
  EXPECT_EQ(TableData::GetTableQuestTaskDataList(4, 9).size(), 4u);
  EXPECT_TRUE(TableData::GetTableQuestTaskDataList(4, 0).empty());
  EXPECT_EQ(TableData::GetTableQuestTaskData("QuestTask_1")->timing_type, eQuestTimingType::EnemyKill);
  EXPECT_EQ(TableData::GetTableQuestTaskData("QuestTask_3")->check_type, eQuestCheckType::CardKey);
}

TEST_F(TableProgressTest, AttendanceAmountsScaleByTheBestArenaWhenAsked) {
  Load(TableAsset().Row(
      "Attendance_1", "Attendance",
      R"("day": 1, "is_amount_arena_rate": true, "amount_min_list": [1.2], "gift_key_list": ["Gift_Gem"])"));
  const TableAttendanceData* day = TableData::GetTableAttendanceData("Attendance_1");
  EXPECT_EQ(day->gift_key, "Gift_Gem");
  // The live state multiplies by the best arena and rounds: 1.2 x 3 gives 4.
  EXPECT_EQ(std::lround(day->amount() * 3), 4);
}

TEST_F(TableProgressTest, TextsSoundsAndAnalyticsNamesReadTheirColumns) {
  Load(TableAsset()
           .Row("Localize_Common_1", "Localize", R"("ko": "", "en": "Play", "de": "Spielen")")
           .Row("Sound_SFX_UI_1", "Sound", R"("volum": 0.8, "play_type": "PlayOneShot", "clip": "ui_click")")
           .Row("LogEvent_Start", "LogEvent", R"("is_default_param": true, "logName": "start", "subName": "")")
           .Row("LogParameter_BestArena", "LogParameter", R"("name": "best_arena")"));
  EXPECT_EQ(TableData::GetTableLocalizeData("Localize_Common_1")->de, "Spielen");
  // A language column that the row does not write reads as empty text.
  EXPECT_EQ(TableData::GetTableLocalizeData("Localize_Common_1")->jp, "");
  const TableSoundData* sound = TableData::GetTableSoundData("Sound_SFX_UI_1");
  EXPECT_EQ(sound->play_type, eSoundPlayType::PlayOneShot);
  EXPECT_EQ(sound->clip, "ui_click");
  // The literal has to be a float, because 0.8 has no exact binary form and the double value would
  // not compare equal.
  EXPECT_EQ(sound->volum, 0.8f);
  EXPECT_TRUE(TableData::GetTableLogEventData("LogEvent_Start")->is_default_param);
  EXPECT_EQ(TableData::GetTableLogParameterData("LogParameter_BestArena")->name, "best_arena");
}

}  // namespace
}  // namespace qm::testing
