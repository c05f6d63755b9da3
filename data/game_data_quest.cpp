// GameData's quests: game events counted into the daily tasks, the current
// guide quest's goal type and the level quests.
#include "data/data.h"
#include "data/quest_checker.h"

namespace qm {

// Routes game events into quest progress and pays the level quests. AssignQuest offers an event to
// each daily task, while the level quest methods check a level, build its reward once into
// levelQuestRewards_ and grant a copy. A level can be paid once, because the claim is recorded in
// the profile and tested before each payment.
bool GameData::AssignQuest(eQuestTimingType type, const IQuestChecker* checker, int accumulateValue,
                           int arriveValue) {
  if (IsLockContents(eLockContentsType::Quest)) return false;
  static const QuestCheckTrue kAll;
  // A null checker means no extra condition, so the shared accept-all filter stands in for it.
  const IQuestChecker& filter = checker ? *checker : kAll;
  bool matched = false;
  for (QuestTaskData& task : userData->questData.taskDataList) {
    if (!task.IsMatch(type, filter)) continue;
    task.Accept(accumulateValue, arriveValue);
    matched = true;
  }
  return matched;
}

void GameData::AssignQuestDaily(std::string_view key) const { (void)TableData::GetTableQuestTaskData(key); }

eGuideType GameData::GetGuideQuestType() const {
  const GuideData* current = CurrentGuideData();
  const TableGuideData* row = current ? current->TableGuideData() : nullptr;
  return row ? row->guide_type : eGuideType::None;
}

bool GameData::IsLevelQuestReward(int level) const {
  return level >= 1 && userData->level >= level && !userData->IsUserLevelQuestRewarded(level) &&
         TableData::GetTableLevelQuestDataWithLevel(level) != nullptr;
}

bool GameData::OnRewardLevelQuest(int level) {
  if (!IsLevelQuestReward(level)) return false;
  std::vector<RewardData> rewards;
  // A clone is granted so that setting the timing, and whatever granting changes, leaves the
  // cached reward as it was.
  rewards.push_back(GetLevelQuestReward(level).Clone());
  rewards.back().SetRewardTiming(eRewardTiming::LevelGoal);
  // The claim is recorded before AddReward, whose batch form ends with a save, so that save holds
  // both the gift and the claim.
  userData->SetUserLevelQuestReward(level);
  AddReward(rewards);
  return true;
}

const RewardData& GameData::GetLevelQuestReward(int level) {
  auto it = levelQuestRewards_.find(level);
  if (it == levelQuestRewards_.end()) {
    const TableLevelQuestData* row = TableData::GetTableLevelQuestDataWithLevel(level);
    RewardData reward;
    // A level without a row caches a default reward, so the returned reference is still valid.
    if (row) reward.Initialize(std::string_view(row->gift_key), float(row->amount), eRewardCondition::Arena);
    it = levelQuestRewards_.emplace(level, std::move(reward)).first;
  }
  return it->second;
}

}  // namespace qm
