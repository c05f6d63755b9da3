/*
 * Checks daily quest tasks, reward chests and level quests against the live state. Most tests load
 * the fixture tables plus hand-made task rows, start the game, put chosen tasks into the profile's
 * quest data and then report events through AssignQuest to see which tasks move and how far.
 * Others move the clock, since chests open by the hour and tasks are replaced by the date. The
 * last two tests load tiny tables of their own to control what can be drawn.
 */
#include <set>

#include "app/localize_manager.h"
#include "data/localize_names.h"
#include "progress_fixture.h"

namespace qm::testing {
namespace {

// Rows no player level draws, for tasks built by hand.
void HandTasks(TableAsset& asset) {
  // The condition level of 99 keeps these rows out of the daily draw at the levels used here, so
  // they appear when a test names them. The rewards are the same in each row; the columns argument
  // adds the timing, the target and the filter.
  auto task = [&](const std::string& key, const std::string& columns) {
    asset.Row(key, "QuestTask",
              R"("condition_level": 99, "gift_key_1": "Gift_Gold100", "reward_amount_1": 50, "gift_key_exp": "Gift_Exp", "reward_amount_exp": 10, )" +
                  columns);
  };
  // The minimum equals the maximum, so the drawn target is known and what remains to be seen is
  // the rounding.
  for (int target : {7, 10, 11, 14, 15, 95, 100, 149, 150}) {
    const std::string v = std::to_string(target);
    task("QuestTask_T" + v, R"("timing_type": "EnemyKill", "count_type": "Accumulate", "count_min": )" + v + ", \"count_max\": " + v);
  }
  task("QuestTask_Kill10", R"("timing_type": "EnemyKill", "count_type": "Accumulate", "count_min": 10, "count_max": 10)");
  // Arrive takes the reported value itself as progress, while Accumulate adds it up.
  task("QuestTask_Use10", R"("timing_type": "CardUse", "count_type": "Arrive", "count_min": 10, "count_max": 10)");
  task("QuestTask_Sling", R"("timing_type": "EnemyKill", "count_type": "Accumulate", "check_type": "Sling", "count_min": 5, "count_max": 5)");
  task("QuestTask_SlingUse", R"("timing_type": "CardUse", "count_type": "Accumulate", "check_type": "Sling", "count_min": 5, "count_max": 5)");
  task("QuestTask_Rare", R"("timing_type": "CardUse", "count_type": "Accumulate", "check_type": "CardGrade", "check_value": 2, "count_min": 5, "count_max": 5)");
  task("QuestTask_Skill", R"("timing_type": "EnemyKill", "count_type": "Accumulate", "check_type": "CardType", "check_value": 2, "count_min": 5, "count_max": 5)");
  task("QuestTask_Cost", R"("timing_type": "CardUse", "count_type": "Accumulate", "check_type": "CardCost", "check_value": 4, "count_min": 5, "count_max": 5)");
  // Card_999 has no table row. It stands for the fallback name when no owned card can be picked.
  task("QuestTask_Random", R"("timing_type": "EnemyKill", "count_type": "Accumulate", "check_type": "CardRandom", "check_name": "Card_999", "count_min": 5, "count_max": 5)");
  task("QuestTask_Play", R"("timing_type": "StagePlay", "count_type": "Accumulate", "count_min": 1, "count_max": 1)");
}

class QuestTest : public ProgressTest {
 protected:
  void SetUp() override { LoadWith(HandTasks); }
  // Replaces the daily tasks in the live quest data and numbers them by position. The reference
  // returned is the live list, so a test sees the progress of AssignQuest in it directly and can
  // also set it.
  std::vector<QuestTaskData>& Tasks(std::initializer_list<const char*> keys) {
    std::vector<QuestTaskData>& tasks = User().questData.taskDataList;
    tasks.clear();
    int index = 0;
    for (const char* key : keys) tasks.emplace_back(key, index++);
    return tasks;
  }
  // Returns copies of the keys, which stay as they were when the list is refreshed later.
  std::vector<std::string> TaskKeys() const {
    std::vector<std::string> keys;
    for (const QuestTaskData& task : Data::User().questData.taskDataList) keys.push_back(task.Key);
    return keys;
  }
};

TEST_F(QuestTest, DrawnTargetsGoToTensAndHundreds) {
  Start();
  // Targets up to 10 stay exact, larger ones go to the nearest ten and from 100 on to the nearest
  // hundred, halves upwards: 14 becomes 10, 15 becomes 20, 149 becomes 100 and 150 becomes 200.
  const std::pair<int, int> cases[] = {{7, 7}, {10, 10}, {11, 10}, {14, 10}, {15, 20}, {95, 100},
                                       {100, 100}, {149, 100}, {150, 200}};
  for (const auto& [drawn, target] : cases) {
    // The target is drawn and rounded in the constructor, so building the task is enough.
    QuestTaskData task("QuestTask_T" + std::to_string(drawn), 2);
    EXPECT_EQ(task.destinationValue, target) << drawn;
  }
}

TEST_F(QuestTest, EventsAccumulateOrArriveUpToTheTarget) {
  Start();
  GameData& game = Data::Game();
  std::vector<QuestTaskData>& tasks = Tasks({"QuestTask_Kill10", "QuestTask_Use10"});
  tasks[0].currentValue = 8;
  // 8 + 5 = 13 is cut off at the target of 10.
  EXPECT_TRUE(game.AssignQuest(eQuestTimingType::EnemyKill, nullptr, 5, 5));
  EXPECT_EQ(tasks[0].currentValue, 10);
  EXPECT_TRUE(tasks[0].IsAchieve());
  tasks[1].currentValue = 5;
  // The result says that a task matched, not that it moved: 3 is below the 5 already reached, so
  // the progress stays.
  EXPECT_TRUE(game.AssignQuest(eQuestTimingType::CardUse, nullptr, 3, 3));
  EXPECT_EQ(tasks[1].currentValue, 5);
  game.AssignQuest(eQuestTimingType::CardUse, nullptr, 12, 12);
  // 12 is more than 5 and replaces it, limited to the target of 10.
  EXPECT_EQ(tasks[1].currentValue, 10);
  // A finished task still matches but no longer moves.
  EXPECT_TRUE(game.AssignQuest(eQuestTimingType::EnemyKill, nullptr));
  EXPECT_EQ(tasks[0].currentValue, 10);
  // No task in the list listens for PvPClear, so nothing matches.
  EXPECT_FALSE(game.AssignQuest(eQuestTimingType::PvPClear, nullptr));
}

TEST_F(QuestTest, NothingMovesWhileTheQuestContentIsLocked) {
  Start();
  std::vector<QuestTaskData>& tasks = Tasks({"QuestTask_Kill10"});
  // The task would match this event; the level alone is what stops it.
  User().level = 0;  // below the quest lock level
  EXPECT_FALSE(Data::Game().AssignQuest(eQuestTimingType::EnemyKill, nullptr));
  EXPECT_EQ(tasks[0].currentValue, 0);
}

TEST_F(QuestTest, FiltersCompareTheCardThatCausedTheEvent) {
  Start();
  GameData& game = Data::Game();
  // The order of the keys matters, since the checks below address the tasks by position.
  std::vector<QuestTaskData>& tasks =
      Tasks({"QuestTask_Sling", "QuestTask_SlingUse", "QuestTask_Rare", "QuestTask_Skill", "QuestTask_Cost", "QuestTask_Kill10"});
  QuestCheckEnemyKill slide;
  slide.isSlingKill = true;
  slide.cardType = eCardType::Character;
  QuestCheckEnemyKill skill;
  skill.cardType = eCardType::Skill;
  QuestCheckCardUse rareCard;
  rareCard.gradeType = eGradeType::Rare;
  rareCard.cost = 4;
  QuestCheckCardUse normalCard;
  normalCard.gradeType = eGradeType::Normal;
  // Each call reports one event, so every value checked below is the number of events that passed
  // that task's timing and filter.
  game.AssignQuest(eQuestTimingType::EnemyKill, &slide);
  game.AssignQuest(eQuestTimingType::EnemyKill, &skill);
  game.AssignQuest(eQuestTimingType::CardUse, &rareCard);
  game.AssignQuest(eQuestTimingType::CardUse, &normalCard);
  EXPECT_EQ(tasks[0].currentValue, 1);  // only the kill in the slide
  EXPECT_EQ(tasks[1].currentValue, 0);  // a launch is never a sling kill
  EXPECT_EQ(tasks[2].currentValue, 1);  // the Rare card only
  EXPECT_EQ(tasks[3].currentValue, 1);  // the skill's kill only
  EXPECT_EQ(tasks[4].currentValue, 1);  // cost 4 only
  EXPECT_EQ(tasks[5].currentValue, 2);  // no filter: every kill
}

TEST_F(QuestTest, ARandomCardTaskPicksAnOwnedCardLeavingOutTheUnkillableOnes) {
  Start();
  // A first start hands out cards, so ownership is cleared to control what the task may pick.
  for (auto& card : User().cardDataList) card->isExist = false;
  QuestTaskData none("QuestTask_Random", 0);
  EXPECT_EQ(none.checkName, "Card_999");  // nothing owned: the row's value
  RewardData card(eRewardType::Card, 1, "Card_201");
  Data::Game().AddReward(card);
  // With Card_201 as the only owned card the random pick has one possible result, and no seed is
  // needed.
  QuestTaskData picked("QuestTask_Random", 0);
  EXPECT_EQ(picked.checkName, "Card_201");
  QuestCheckEnemyKill kill;
  kill.key = "Card_201";
  // The picked name replaces Card_999 of the row in the match, so the kill must come from that
  // card.
  EXPECT_TRUE(picked.IsMatch(eQuestTimingType::EnemyKill, kill));
  kill.key = "Card_101";
  EXPECT_FALSE(picked.IsMatch(eQuestTimingType::EnemyKill, kill));
}

TEST_F(QuestTest, TheChestsOpenAtNoonAndAtSixInTheEvening) {
  // The times stand on both sides of each opening hour: 11:59:59 is still closed and 12:00 is
  // open, and the same goes for 18:00.
  const std::tuple<DateTime, bool, bool> cases[] = {
      {At(2027, 1, 5, 0, 0), false, false},
      {At(2027, 1, 5, 11, 59, 59), false, false},
      {At(2027, 1, 5, 12, 0), true, false},
      {At(2027, 1, 5, 17, 59, 59), true, false},
      {At(2027, 1, 5, 18, 0), true, true},
      {At(2027, 1, 5, 23, 59, 59), true, true},
  };
  for (const auto& [moment, noon, evening] : cases) {
    SetClock(moment);
    // The first chest has no opening hour and can be taken from midnight on.
    EXPECT_TRUE(QuestData::IsDailyRewardPassTime(0)) << moment.ToString();
    EXPECT_EQ(QuestData::IsDailyRewardPassTime(1), noon) << moment.ToString();
    EXPECT_EQ(QuestData::IsDailyRewardPassTime(2), evening) << moment.ToString();
  }
}

TEST_F(QuestTest, TheFirstRefreshOfANewDayReplacesTasksAndChests) {
  SetClock(At(2027, 1, 5, 9, 0));
  Start();
  QuestData& quests = User().questData;
  ASSERT_EQ(quests.taskDataList.size(), 3u);
  ASSERT_EQ(quests.rewardDataList.size(), 3u);
  EXPECT_EQ(quests.rewardDataList[2].rewardType, eRewardType::WoodBox);
  // The stamp is what later refreshes compare with today's date.
  EXPECT_EQ(quests.dateTime.Ticks, Now().Ticks);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(quests.taskDataList[i].index, int(i));
    // A new player is at level 1, so no drawn row may ask for more.
    EXPECT_LE(TableData::GetTableQuestTaskData(quests.taskDataList[i].Key)->condition_level, 1);
  }
  const std::vector<std::string> first = TaskKeys();
  // A set drops repeats, so a size of 3 proves that the draw gave three different rows.
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);
  // These two values would be reset by a refresh, which makes an unwanted one on the same day
  // visible.
  quests.changeCount = 2;
  quests.rewardDataList[0].isRewarded = true;

  // A second start the same day keeps everything.
  SetClock(At(2027, 1, 5, 23, 0));
  Data::Game().Start_Quest();
  EXPECT_EQ(TaskKeys(), first);
  EXPECT_TRUE(quests.rewardDataList[0].isRewarded);
  EXPECT_EQ(quests.changeCount, 2);

  // The first start after midnight replaces them, reset or not.
  std::vector<std::vector<std::string>> days;
  // DailyReset is not called in this loop. The date alone has to cause the refresh, even at 00:30
  // after less than 24 hours.
  for (int day = 6; day <= 12; ++day) {
    SetClock(At(2027, 1, day, 0, 30));
    Data::Game().Start_Quest();
    EXPECT_EQ(quests.changeCount, 0);
    EXPECT_FALSE(quests.rewardDataList[0].isRewarded);
    EXPECT_EQ(quests.dateTime.Ticks, Now().Ticks);
    days.push_back(TaskKeys());
  }
  // Two days may draw the same tasks by chance, so the test asks for a difference somewhere within
  // the seven days and not from each day to the next.
  EXPECT_NE(std::set<std::vector<std::string>>(days.begin(), days.end()).size(), 1u);
  // The daily reset refreshes them as well.
  SetClock(At(2027, 1, 13, 0, 0, 5));
  // NewDay refreshes the quests itself; Start_Quest is not called here.
  User().NewDay(1);
  EXPECT_EQ(quests.dateTime.Ticks, Now().Ticks);
}

TEST_F(QuestTest, ARerollKeepsThePositionAndDrawsAnotherRow) {
  Start();
  GameData& game = Data::Game();
  QuestData& quests = User().questData;
  // The workshop must exist before the reroll, because the rewards of a task are settled when it
  // is drawn.
  game.BuildingSkinData()->isExist = true;
  const std::vector<std::string> before = TaskKeys();
  quests.taskDataList[1].Reflash();
  ASSERT_EQ(quests.taskDataList.size(), 3u);
  const QuestTaskData& task = quests.taskDataList[1];
  EXPECT_EQ(task.index, 1);
  // The new row differs from all three earlier ones, not just from the one it replaces, so the
  // list stays free of repeats.
  EXPECT_EQ(std::count(before.begin(), before.end(), task.Key), 0);
  EXPECT_EQ(quests.taskDataList[0].Key, before[0]);
  EXPECT_EQ(quests.taskDataList[2].Key, before[2]);
  // With the skin workshop built the first two positions pay skin scrolls (50 x the arena's 4).
  ASSERT_EQ(task.rewardDataList.size(), 2u);
  EXPECT_EQ(task.rewardDataList[0].rewardType, eRewardType::SkinScroll);
  EXPECT_EQ(task.rewardDataList[0].amount, 200);
  EXPECT_EQ(task.rewardDataList[1].rewardType, eRewardType::Exp);
  EXPECT_EQ(task.rewardDataList[1].amount, 10);  // x the arena number 1
  // The change price: the first change of the day is free.
  EXPECT_TRUE(quests.IsFirstTaskChange());
  EXPECT_EQ(quests.GetTaskChangeCost(), 0);
  quests.changeCount = 1;
  // After one change the next costs 20, while the separate price of a refresh is 30.
  EXPECT_EQ(quests.GetTaskChangeCost(), 20);
  EXPECT_EQ(quests.GetTaskReflashCost(), 30);
}

TEST_F(QuestTest, FinishingTasksOffersRerollsWithinTheDaysLimits) {
  Start();
  GameData& game = Data::Game();
  QuestData& quests = User().questData;
  std::vector<ePriceType> first;
  for (int round = 0; round < 3; ++round) {
    // Both tasks have a target of 1, so a single StagePlay event finishes them together. Replacing
    // the list leaves the day's counters in the quest data untouched, so the limits carry over
    // from round to round.
    Tasks({"QuestTask_Play", "QuestTask_Play"});
    game.AssignQuest(eQuestTimingType::StagePlay, nullptr);
    first.push_back(quests.taskDataList[0].reflashPriceType);
    // The first position offers a reroll for an ad and the second one for gems, each twice a day;
    // the third round gets none.
    EXPECT_EQ(quests.taskDataList[1].reflashPriceType, round < 2 ? ePriceType::Gem : ePriceType::None);
  }
  EXPECT_EQ(first, (std::vector<ePriceType>{ePriceType::Ads, ePriceType::Ads, ePriceType::None}));
  // The counters also grow in the round that no longer gets an offer, so they reach 3 and not the
  // limit of 2.
  EXPECT_EQ(quests.taskCompleteAdsCount, 3);
  EXPECT_EQ(quests.taskCompleteGemCount, 3);
  EXPECT_TRUE(quests.IsFirstTask(quests.taskDataList[0]));
  EXPECT_FALSE(quests.IsFirstTask(quests.taskDataList[1]));
}

TEST_F(QuestTest, ATaskWhoseRowLeftTheTableMatchesNothingAndBlocksNothing) {
  Start();
  GameData& game = Data::Game();
  std::vector<QuestTaskData>& tasks = Tasks({"QuestTask_Kill10"});
  QuestTaskData gone;
  gone.Key = "QuestTask_Gone";
  gone.destinationValue = 3;
  // Put in front, so the task without a row is met before the good one; an early stop there would
  // leave Kill10 at 0.
  tasks.insert(tasks.begin(), gone);
  EXPECT_TRUE(game.AssignQuest(eQuestTimingType::EnemyKill, nullptr));
  EXPECT_EQ(tasks[0].currentValue, 0);
  EXPECT_EQ(tasks[1].currentValue, 1);
  // Without a row the questions about a task get neutral answers: no name, no mark, nothing held
  // back and arena 1.
  EXPECT_EQ(tasks[0].GetCheckName(), "");
  EXPECT_EQ(tasks[0].GetNoticeIconMark(), eNoticeMarkType::None);
  EXPECT_FALSE(tasks[0].IsRewardArena());
  EXPECT_EQ(tasks[0].GetRewardArena(), 1);
}

TEST_F(QuestTest, ATaskShowsItsTargetAndItsMark) {
  Start();
  QuestTaskData play("QuestTask_Play", 0);
  // A task without a filter shows a general text in place of a card, grade or number.
  EXPECT_EQ(play.GetCheckName(), LocalizeManager::Localize("Localize_Common_322"));
  EXPECT_FALSE(play.GetCheckName().empty());
  QuestTaskData rare("QuestTask_Rare", 0);
  EXPECT_EQ(rare.GetCheckName(), LocalizeNames::Localize(eGradeType::Rare));
  QuestTaskData cost("QuestTask_Cost", 0);
  EXPECT_EQ(cost.GetCheckName(), "4");
  QuestTaskData named("QuestTask_6", 0);
  // A task that names a card shows the card's name as a link, with the card key as its target.
  EXPECT_EQ(named.GetCheckName(),
            "<link=Card_101><color=#E13537><u>" + LocalizeManager::Localize("Localize_Card_101") + "</u></color></link>");
  QuestTaskData unknown("QuestTask_Random", 0);
  // Set by hand, because the constructor may have picked an owned card in place of the row's
  // Card_999.
  unknown.checkName = "Card_999";
  EXPECT_EQ(unknown.GetCheckName(), "");  // a card without a row

  EXPECT_EQ(play.GetNoticeIconMark(), eNoticeMarkType::None);
  // The target is 1, so this finishes the task; the mark then lasts until the reward is taken.
  play.currentValue = 1;
  EXPECT_EQ(play.GetNoticeIconMark(), eNoticeMarkType::Notice);
  play.isReward = true;
  EXPECT_EQ(play.GetNoticeIconMark(), eNoticeMarkType::None);
  play.isReward = false;
  User().bestArena = 0;  // its rewards are held back
  EXPECT_EQ(play.GetNoticeIconMark(), eNoticeMarkType::None);
}

TEST_F(QuestTest, ClaimingALevelQuestCountsEveryLevelBelow) {
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  EXPECT_FALSE(game.IsLevelQuestReward(5));
  // The player is still below level 5, so both the question and the claim are refused.
  EXPECT_FALSE(game.OnRewardLevelQuest(5));
  user.level = 6;
  const int gem = user.gem;
  EXPECT_TRUE(game.OnRewardLevelQuest(5));
  EXPECT_EQ(user.gem, gem + 50);
  // Claiming level 5 covers the levels up to it: level 3 counts as claimed although its own reward
  // was not paid. Claims should therefore go upwards.
  EXPECT_TRUE(user.IsUserLevelQuestRewarded(3));
  EXPECT_TRUE(user.IsUserLevelQuestRewarded(5));
  EXPECT_FALSE(user.IsUserLevelQuestRewarded(6));
  EXPECT_FALSE(game.IsLevelQuestReward(4));
  EXPECT_TRUE(game.IsLevelQuestReward(6));
  user.level = 20;
  // Level 20 would be high enough, so the missing row is what refuses it.
  EXPECT_FALSE(game.IsLevelQuestReward(11));  // no such row
}

TEST(QuestDraws, ALevelQuestGrantsTheRewardItsRowShowed) {
  Engine engine;
  TableAsset asset;
  // The gift turns into gold or gems with equal chance, so showing a reward and granting it could
  // differ if each made its own draw.
  asset.Row("Gift_GoldOrGem", "Gift",
            R"("reward_probability_list": [0.5, 0.5], "reward_type_list": ["Gold", "Gem"], "reward_key_list": ["", ""])");
  for (int level = 1; level <= 8; ++level) {
    asset.Row("LevelQuest_" + std::to_string(level), "LevelQuest",
              R"("level": )" + std::to_string(level) + R"(, "amount": 100, "gift_key": "Gift_GoldOrGem")");
  }
  ASSERT_TRUE(Data::Tables().LoadText(asset.Text(), "fixture").ok);
  GameData& game = Data::Game();
  UserData& user = Data::User();
  user.level = 8;
  for (int level = 1; level <= 8; ++level) {
    const eRewardType shown = game.GetLevelQuestReward(level).rewardType;
    ASSERT_TRUE(shown == eRewardType::Gold || shown == eRewardType::Gem);
    // Asking again must give the kind settled the first time. With two equal chances, fresh draws
    // would agree on all eight levels about once in 256 runs.
    EXPECT_EQ(game.GetLevelQuestReward(level).rewardType, shown) << "a refresh redraws level " << level;
    const int gold = user.gold, gem = user.gem;
    ASSERT_TRUE(game.OnRewardLevelQuest(level));
    // The full 100 must arrive in the currency shown and nothing in the other one.
    EXPECT_EQ(user.gold - gold, shown == eRewardType::Gold ? 100 : 0) << "level " << level;
    EXPECT_EQ(user.gem - gem, shown == eRewardType::Gem ? 100 : 0) << "level " << level;
  }
}

TEST(QuestDraws, AFewEligibleRowsGiveAFewTasksAndNoneKeepsTheOldOnes) {
  Engine engine;
  TableAsset asset;
  asset.Row("Gift_Gold100", "Gift", R"("reward_probability_list": [1], "reward_type_list": ["Gold"], "reward_key_list": [""])");
  // Two rows for a list that normally has three tasks: the draw must end with two and not repeat
  // one to fill the third place.
  for (const char* key : {"QuestTask_A", "QuestTask_B"}) {
    asset.Row(key, "QuestTask",
              R"("condition_level": 1, "timing_type": "StagePlay", "count_type": "Accumulate", "count_min": 1, "count_max": 1, "gift_key_1": "Gift_Gold100")");
  }
  ASSERT_TRUE(Data::Tables().LoadText(asset.Text(), "fixture").ok);
  UserData& user = Data::User();
  user.level = 1;
  user.questData.Reflash();
  ASSERT_EQ(user.questData.taskDataList.size(), 2u);
  // The next day at level 0 nothing is eligible: the old tasks stay.
  user.level = 0;
  // A stamp at tick 0 lies far in the past, so the next Reflash sees a new day.
  user.questData.dateTime = SerializeDateTime(0);
  // The progress identifies the old task: a newly drawn one would start at 0.
  user.questData.taskDataList[0].currentValue = 1;
  user.questData.Reflash();
  ASSERT_EQ(user.questData.taskDataList.size(), 2u);
  EXPECT_EQ(user.questData.taskDataList[0].currentValue, 1);
  EXPECT_EQ(user.questData.rewardDataList.size(), 3u);  // the chests are new all the same
}

}  // namespace
}  // namespace qm::testing
