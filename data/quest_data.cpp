/*
 * Builds the day's quest tasks and chests, advances tasks on game events and swaps single tasks
 * for new ones. A checker tests an event against a task, Accept adds the progress, and finishing a
 * task raises a counter on the day's record that decides how the task may be swapped. Tasks reach
 * that record through the running game, which must exist before one is built or advanced. The two
 * list getters rebuild on a new day but leave the date alone; Reflash stamps it.
 */
#include "data/quest_data.h"

#include <algorithm>

#include "data/data.h"
#include "data/localize_names.h"
#include "data/quest_checker.h"
#include "data/saturate.h"
#include "foundation/collection_extensions.h"
#include "foundation/game_clock.h"
#include "foundation/text_lookup.h"

namespace qm {

namespace {

GameData& Game() { return Data::Game(); }
QuestData& Quests() { return Data::Game().User().questData; }

// Compares by calendar day, not by 24 hours passed: 23:59 and 00:01 the next morning are one day
// apart.
int64_t DayNumber(DateTime moment) { return moment.Ticks / kTicksPerDay; }

// Cards whose kills the kill tasks never ask for.
bool IsLeftOutOfKills(const std::string& key) {
  return key == "Card_20002" || key == "Card_20005" || key == "Card_10004" || key == "Card_10009";
}

// Targets above 10 go to tens, above 100 to hundreds, halves up.
int RoundTarget(int value) {
  // 149 becomes 100 and 150 becomes 200; 14 becomes 10 and 15 becomes 20; 10 and below stay.
  if (value > 100) return (value + 50) / 100 * 100;
  if (value > 10) return (value + 5) / 10 * 10;
  return value;
}

// The filter rule shared by both card events.
bool MatchCard(const QuestTaskData& task, eGradeType grade, eCardType type, int cost, const std::string& key,
               bool slingKill, bool isKill) {
  // A task whose row has left the table matches no card event.
  const TableQuestTaskData* row = task.TableQuestTaskData();
  if (!row) return false;
  switch (row->check_type) {
    case eQuestCheckType::None: return true;
    case eQuestCheckType::CardGrade: return int(grade) == task.checkValue;
    case eQuestCheckType::CardType: return int(type) == task.checkValue;
    case eQuestCheckType::CardCost: return cost == task.checkValue;
    case eQuestCheckType::CardKey:
    // Both compare with checkName, since InicializeChecker has already stored the drawn card
    // there.
    case eQuestCheckType::CardRandom: return key == task.checkName;
    case eQuestCheckType::Sling: return isKill && slingKill;
    default: return false;
  }
}

}  // namespace

bool QuestCheckEnemyKill::IsMatch(const QuestTaskData& task) const {
  return MatchCard(task, gradeType, cardType, cost, key, isSlingKill, true);
}

bool QuestCheckCardUse::IsMatch(const QuestTaskData& task) const {
  // The two false arguments mean a Sling task never counts a card launch.
  return MatchCard(task, gradeType, cardType, cost, key, false, false);
}

// Tasks.

QuestTaskData::QuestTaskData(std::string key, int position) : IGameData(std::move(key)), index(position) {
  Initialize();
}

const TableQuestTaskData* QuestTaskData::TableQuestTaskData() const { return TableData::GetTableQuestTaskData(Key); }

void QuestTaskData::Initialize() {
  const qm::TableQuestTaskData* row = TableQuestTaskData();
  if (!row) return;
  // Without a row the task keeps its default target and gets no rewards.
  InicializeChecker();
  destinationValue = RoundTarget(TruncToInt(Util::Rng().Range(row->count_min, row->count_max)));

  GameData& game = Game();
  const BuildingSkinData* workshop = game.BuildingSkinData();
  // The first two tasks pay skin scrolls in place of the row's gift once the building skin exists;
  // the amount still comes from the row.
  const bool scrolls = (index == 0 || index == 1) && workshop && workshop->isExist;
  rewardDataList.clear();
  rewardDataList.emplace_back(scrolls ? std::string_view("Gift_SkinScrollRate") : std::string_view(row->gift_key_1),
                              float(row->reward_amount_1), eRewardCondition::Arena);
  // Worked out once, with the arena at the time the task is built: 20 in the row at arena 3 gives
  // 60.
  const float expAmount = float(row->reward_amount_exp) * float(game.GetCurrentArenaNum());
  rewardDataList.emplace_back(std::string_view(row->gift_key_exp), expAmount, eRewardCondition::Arena);
}

void QuestTaskData::InicializeChecker() {
  const qm::TableQuestTaskData* row = TableQuestTaskData();
  if (!row || row->check_type == eQuestCheckType::None) return;
  // Set before the random draw, so a CardRandom task keeps the row's own name when the player owns
  // no card that qualifies.
  checkValue = row->check_value;
  checkName = row->check_name;
  if (row->check_type != eQuestCheckType::CardRandom) return;
  const bool kills = row->timing_type == eQuestTimingType::EnemyKill;
  std::vector<std::string> owned;
  for (const auto& card : Game().User().cardDataList) {
    if (card && card->isExist && !(kills && IsLeftOutOfKills(card->Key))) owned.push_back(card->Key);
  }
  if (!owned.empty()) checkName = ListExtensions::Random(owned);
}

bool QuestTaskData::IsMatch(eQuestTimingType type, const IQuestChecker& checker) const {
  const qm::TableQuestTaskData* row = TableQuestTaskData();
  return row && row->timing_type == type && checker.IsMatch(*this);
}

void QuestTaskData::Accept(int accumulateValue, int arriveValue) {
  // Also keeps the completion steps below from running again for a task that is already finished.
  if (IsAchieve()) return;
  const qm::TableQuestTaskData* row = TableQuestTaskData();
  if (!row) return;
  switch (row->count_type) {
    case eQuestCountType::Accumulate:
      currentValue = std::min(SaturateAdd(currentValue, accumulateValue), destinationValue);
      break;
    // Keeps the best value reached: with a target of 10 and 4 so far, arriving at 7 gives 7, a
    // later 3 changes nothing, and 15 gives 10.
    case eQuestCountType::Arrive: currentValue = std::max(currentValue, std::min(arriveValue, destinationValue)); break;
    default: break;
  }
  if (!IsAchieve()) return;
  // The counter goes up before the price type is asked for, so the limit check already includes
  // this completion.
  QuestData& quests = Quests();
  if (quests.IsFirstTask(*this)) {
    quests.taskCompleteAdsCount = SaturateAdd(quests.taskCompleteAdsCount, 1);
  } else {
    quests.taskCompleteGemCount = SaturateAdd(quests.taskCompleteGemCount, 1);
  }
  reflashPriceType = quests.GetTaskReflashPriceType(*this);
}

bool QuestTaskData::IsRewardArena() const { return !rewardDataList.empty() && rewardDataList.front().IsRewardArena(); }

int QuestTaskData::GetRewardArena() const {
  return rewardDataList.empty() ? 1 : rewardDataList.front().GetRewardArena();
}

// The new task is moved into this same object, so afterwards a reference to it shows the
// replacement.
void QuestTaskData::Reflash() { Quests().ReflashTask(*this); }

std::string QuestTaskData::GetCheckName() const {
  const qm::TableQuestTaskData* row = TableQuestTaskData();
  if (!row) return {};
  // Stage and PvP tasks get a fixed text by their timing, whatever their check type.
  switch (row->timing_type) {
    case eQuestTimingType::StageClear:
    case eQuestTimingType::StagePlay: return TextLookup::Localize("Localize_Common_322");
    case eQuestTimingType::PvPPlay:
    case eQuestTimingType::PvPClear: return TextLookup::Localize("Localize_Common_323");
    default: break;
  }
  switch (row->check_type) {
    case eQuestCheckType::CardGrade: return LocalizeNames::Localize(eGradeType(checkValue));
    case eQuestCheckType::CardType: return LocalizeNames::Localize(eCardType(checkValue));
    case eQuestCheckType::CardCost: return std::to_string(checkValue);
    case eQuestCheckType::CardKey:
    case eQuestCheckType::CardRandom: {
      const TableCardData* card = TableData::GetTableCardData(checkName);
      if (!card) return {};
      // The link carries the card's key, while the player reads the localized name.
      return "<link=" + checkName + "><color=#E13537><u>" + TextLookup::Localize(card->name_key) +
             "</u></color></link>";
    }
    default: return {};
  }
}

eNoticeMarkType QuestTaskData::GetNoticeIconMark() const {
  // A single reward without a mark hides the mark of the whole task, even a finished one.
  for (const RewardData& reward : rewardDataList) {
    if (reward.GetNoticeIconMark() == eNoticeMarkType::None) return eNoticeMarkType::None;
  }
  if (isReward) return eNoticeMarkType::None;
  return IsAchieve() ? eNoticeMarkType::Notice : eNoticeMarkType::None;
}

// The day's record.

bool QuestData::IsDirtyDay() const { return DayNumber(dateTime) < DayNumber(UtilTime::Now()); }

std::vector<RewardData>& QuestData::GetRewardDataList() {
  // Until the date is stamped, each call rebuilds the chests and invalidates references to the
  // earlier ones.
  if (IsDirtyDay()) {
    rewardDataList.clear();
    for (const char* gift : {"Gift_QuestDaily_1", "Gift_QuestDaily_2", "Gift_QuestDaily_3"}) {
      rewardDataList.emplace_back(std::string_view(gift), 1.f, eRewardCondition::Arena);
    }
  } else {
    // Conditions are not saved.
    for (RewardData& chest : rewardDataList) chest.conditionMask = eRewardCondition::Arena;
  }
  return rewardDataList;
}

std::vector<QuestTaskData>& QuestData::GetTaskDataList() {
  if (!IsDirtyDay()) {
    for (QuestTaskData& task : taskDataList) {
      for (RewardData& reward : task.rewardDataList) reward.conditionMask = eRewardCondition::Arena;
    }
    return taskDataList;
  }
  GameData& game = Game();
  const std::vector<const TableQuestTaskData*> rows = TableData::GetTableQuestTaskDataList(game.User().level, 3);
  // With no rows for the player's level, the earlier tasks stay instead of leaving an empty list.
  if (rows.empty()) return taskDataList;
  taskDataList.clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Built before it joins the list: the list's owner may be read meanwhile.
    QuestTaskData task(rows[i]->Key, int(i));
    taskDataList.push_back(std::move(task));
    game.AssignQuestDaily(rows[i]->Key);
  }
  return taskDataList;
}

void QuestData::Reflash() {
  const bool dirty = IsDirtyDay();
  // Both getters test the date themselves, so it is stamped only after them; stamped first, they
  // would keep the previous day's chests and tasks.
  GetRewardDataList();
  GetTaskDataList();
  if (dirty) {
    changeCount = 0;
    dateTime = UtilTime::Now();
  }
}

bool QuestData::IsDailyReward() const {
  return std::any_of(rewardDataList.begin(), rewardDataList.end(),
                     [](const RewardData& chest) { return !chest.isRewarded; });
}

bool QuestData::IsDailyRewardPassTime(int index) {
  const DateTime now = UtilTime::Now();
  // Time left until midnight. At 15:00 it is 9 hours, so index 1 passes (from noon on) and index 2
  // does not (from 18:00 on).
  const TimeSpan left = (now.Date() + TimeSpan(kTicksPerDay)) - now;
  if (index == 1) return left <= TimeSpan(12 * kTicksPerHour);
  if (index == 2) return left <= TimeSpan(6 * kTicksPerHour);
  return true;
}

int QuestData::GetTaskChangeCost() const {
  return changeCount <= 0 ? 0 : TruncToInt(TableData::GetDefineValue("DefineValue_QUEST_TASK_CHANGE_PRICE"));
}

int QuestData::GetTaskReflashCost() const {
  return TruncToInt(TableData::GetDefineValue("DefineValue_QUEST_TASK_REFLASH_PRICE"));
}

bool QuestData::IsFirstTask(const QuestTaskData& task) const {
  // Compares addresses, not keys: a copy of the first task does not count as the first.
  return !taskDataList.empty() && &taskDataList.front() == &task;
}

ePriceType QuestData::GetTaskReflashPriceType(const QuestTaskData& task) const {
  if (IsFirstTask(task)) {
    const int limit = TruncToInt(TableData::GetDefineValue("DefineValue_QUEST_TASK_REFLASH_ADS_COUNT"));
    // The limit is inclusive: with a limit of 2, the first two completions still offer Ads and the
    // third gives None.
    return taskCompleteAdsCount <= limit ? ePriceType::Ads : ePriceType::None;
  }
  const int limit = TruncToInt(TableData::GetDefineValue("DefineValue_QUEST_TASK_REFLASH_GEM_COUNT"));
  return taskCompleteGemCount <= limit ? ePriceType::Gem : ePriceType::None;
}

void QuestData::ReflashTask(const QuestTaskData& task) {
  // Found by address, so the caller must pass a task from this list; a copy is ignored.
  auto it = std::find_if(taskDataList.begin(), taskDataList.end(), [&](const QuestTaskData& t) { return &t == &task; });
  if (it == taskDataList.end()) return;
  GameData& game = Game();
  const TableQuestTaskData* row = TableData::GetTableQuestTaskData(game.User().level, [&](const std::string& key) {
    // Passes only keys that no listed task has. The task being replaced is still listed, so it
    // cannot come back as its own replacement.
    return std::none_of(taskDataList.begin(), taskDataList.end(), [&](const QuestTaskData& t) { return t.Key == key; });
  });
  if (!row) return;
  // The replacement takes over the position, and with it the scroll reward of the first two places
  // and the first task's price rule.
  const int position = int(it - taskDataList.begin());
  const std::string key = row->Key;
  QuestTaskData replacement(key, position);
  taskDataList[size_t(position)] = std::move(replacement);
  game.AssignQuestDaily(key);
}

}  // namespace qm
