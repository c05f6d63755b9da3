// The daily quests as the profile saves them: three chests, the day's tasks
// and the day's counters, with their rules: the daily refresh (new tasks and
// chests at the first refresh of a new day of the game clock), counting game
// events into tasks, task changes and re-rolls, and the chests' opening
// hours. The quest screens claim; the battle and the lobby report events
// through GameData::AssignQuest.
#pragma once

#include <string>
#include <vector>

#include "data/i_game_data.h"
#include "data/profile_enums.h"
#include "data/reward_data.h"
#include "data/table_enums.h"
#include "foundation/date_time.h"

namespace qm {

class IQuestChecker;
struct TableQuestTaskData;

struct QuestTaskData : IGameData {
  int index = 0;  // list position given at creation; not saved
  std::vector<RewardData> rewardDataList;
  int currentValue = 0;
  int destinationValue = 0;
  bool isReward = false;
  ePriceType reflashPriceType = ePriceType::None;
  int checkValue = 0;
  std::string checkName;

  // A task read from a profile: its members follow.
  QuestTaskData() = default;
  // A new task of that row at that position: filter, target and rewards drawn.
  QuestTaskData(std::string key, int index);

  // The quest-task row of Key; null when it has left the table (such a
  // task matches no event).
  const qm::TableQuestTaskData* TableQuestTaskData() const;
  void Initialize();
  // The filter values of the row (a random owned card for CardRandom).
  void InicializeChecker();
  bool IsMatch(eQuestTimingType type, const IQuestChecker& checker) const;
  // Counts one event; a finished task ignores it.
  void Accept(int accumulateValue, int arriveValue);
  bool IsAchieve() const { return currentValue >= destinationValue; }
  bool IsReflash() const { return reflashPriceType != ePriceType::None; }
  bool IsRewardArena() const;
  int GetRewardArena() const;
  // Replaces this task at its position by one of another row (a change or
  // a re-roll); nothing when no other row is open. The task object is gone
  // afterwards: read the list again.
  void Reflash();
  // The text of the task's target for the screens.
  std::string GetCheckName() const;
  eNoticeMarkType GetNoticeIconMark() const;

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("rewardDataList", rewardDataList);
    f("currentValue", currentValue);
    f("destinationValue", destinationValue);
    f("isReward", isReward);
    f("reflashPriceType", reflashPriceType);
    f("checkValue", checkValue);
    f("checkName", checkName);
  }
};

struct QuestData {
  std::vector<RewardData> rewardDataList;
  std::vector<QuestTaskData> taskDataList;
  SerializeDateTime dateTime;
  int changeCount = 0;
  int taskClearRewardCount = 0;
  int taskCompleteAdsCount = 0;
  int taskCompleteGemCount = 0;

  // At every start, at the daily reset and when the quest screen opens: on
  // a new day new chests and tasks (the old tasks stay when no row is open).
  void Reflash();
  // The last refresh that found a new day was on an earlier day.
  bool IsDirtyDay() const;
  std::vector<RewardData>& GetRewardDataList();
  std::vector<QuestTaskData>& GetTaskDataList();
  // Some chest is not taken yet.
  bool IsDailyReward() const;
  // Chest 1 opens at 12:00 of the game clock, chest 2 at 18:00; the others
  // are always open.
  static bool IsDailyRewardPassTime(int index);
  int GetTaskChangeCost() const;  // gems; the first change of the day is free
  bool IsFirstTaskChange() const { return changeCount == 0; }
  int GetTaskReflashCost() const;  // gems
  bool IsFirstTask(const QuestTaskData& task) const;
  // How a finished task may be re-rolled now: Ads for the first task, Gem
  // for the others, within the day's limits; else None.
  ePriceType GetTaskReflashPriceType(const QuestTaskData& task) const;
  // Replaces a task at its position by a task of another open row.
  void ReflashTask(const QuestTaskData& task);

  template <class F>
  void Fields(F& f) {
    f("rewardDataList", rewardDataList);
    f("taskDataList", taskDataList);
    f("dateTime", dateTime);
    f("changeCount", changeCount);
    f("taskClearRewardCount", taskClearRewardCount);
    f("taskCompleteAdsCount", taskCompleteAdsCount);
    f("taskCompleteGemCount", taskCompleteGemCount);
  }
};

}  // namespace qm
