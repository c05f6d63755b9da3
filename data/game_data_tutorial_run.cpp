// GameData's tutorial runs: which chapter runs and which comes next, the
// simple hints, and the save lock a running chapter holds.
#include <algorithm>

#include "data/data.h"
#include "foundation/global_data.h"

namespace qm {

// Picks the chapter to run next and brackets its run. GetStartTutorialType chooses, BeginTutorial
// loads the chapter and sets the save lock, and either CompleteTutorial or DropTutorial must
// follow to release it. Simple hints are separate: they are kept as plain numbers in the profile
// and take no lock.
bool GameData::IsTutorial(eTutorialType type) const {
  return CurrentTutorialData && CurrentTutorialData->tutorialType == type;
}

eTutorialType GameData::CurrentTutorialType() const {
  if (!CurrentTutorialData) return eTutorialType::None;
  // Goes by the table row of the record's key, so a record whose row is gone reports None.
  const TableTutorialData* row = TableData::GetTableTutorialData(CurrentTutorialData->Key);
  return row ? row->tutorial_type : eTutorialType::None;
}

eTutorialType GameData::GetTutorialType(eLockContentsType content) {
  switch (content) {
    case eLockContentsType::ShopTab: return eTutorialType::Shop;
    case eLockContentsType::TavredelTab: return eTutorialType::Tavrendel;
    case eLockContentsType::ChallangeTab: return eTutorialType::ChallengePvP;
    case eLockContentsType::LevelQuest: return eTutorialType::LevelQuest;
    case eLockContentsType::Quest: return eTutorialType::Quest;
    case eLockContentsType::BattlePass: return eTutorialType::BattlePass;
    default: return eTutorialType::None;
  }
}

eTutorialType GameData::GetUnlockContentsAndDontTutorialType(eLockContentsType content) const {
  // The card tab is taught by the card-upgrade chapter, which starts on its own.
  if (content == eLockContentsType::CardTab) return eTutorialType::None;
  // The range test depends on the enum's order: content declared outside ShopTab to BattlePass
  // never starts a chapter from here, so a new entry's position matters.
  if (int(content) < int(eLockContentsType::ShopTab) || int(content) > int(eLockContentsType::BattlePass)) {
    return eTutorialType::None;
  }
  const eTutorialType chapter = GetTutorialType(content);
  // A chapter is offered only when its content has one, is already unlocked and has not been
  // taught yet.
  if (chapter == eTutorialType::None || IsLockContents(content) || IsTutorialComplete(chapter)) {
    return eTutorialType::None;
  }
  return chapter;
}

eTutorialType GameData::GetUnlockContentsAndDontTutorialType() const {
  // The order is the priority: if LevelQuest and ShopTab are both unlocked and untaught,
  // LevelQuest is taught first and ShopTab is left for a later call.
  static constexpr eLockContentsType kOrder[] = {eLockContentsType::LevelQuest, eLockContentsType::BattlePass,
                                                 eLockContentsType::Quest,      eLockContentsType::ShopTab,
                                                 eLockContentsType::TavredelTab, eLockContentsType::ChallangeTab};
  for (eLockContentsType content : kOrder) {
    const eTutorialType chapter = GetUnlockContentsAndDontTutorialType(content);
    if (chapter != eTutorialType::None) return chapter;
  }
  return eTutorialType::None;
}

eTutorialType GameData::GetStartTutorialType() const {
  const bool battle = IsTutorialComplete(eTutorialType::Battle);
  const bool cardUpgrade = IsTutorialComplete(eTutorialType::CardUpgrade);
  // CardUpgrade waits for Battle, and GuideQuestStart waits for CardUpgrade; these two come before
  // any unlocked content.
  if (battle && !cardUpgrade) return eTutorialType::CardUpgrade;
  if (cardUpgrade && !IsTutorialComplete(eTutorialType::GuideQuestStart)) return eTutorialType::GuideQuestStart;
  return GetUnlockContentsAndDontTutorialType();
}

bool GameData::IsSimpleTutorialComplete(eSimpleTutorialType type) const {
  if (!GlobalData::IsShowTutorial()) return true;
  const auto& done = userData->simpleTutorialDataList;
  return std::find(done.begin(), done.end(), int(type)) != done.end();
}

void GameData::SetSimpleTutorialComplete(eSimpleTutorialType type) {
  // Keeps the list free of duplicates. With tutorials switched off the check is already true, so
  // nothing is recorded.
  if (IsSimpleTutorialComplete(type)) return;
  userData->simpleTutorialDataList.push_back(int(type));
}

void GameData::BeginTutorial(eTutorialType type) {
  SetTutorialData(type);
  IsLockSaveData = true;
}

void GameData::CompleteTutorial() {
  // The lock is released first because this method ends with a save of its own.
  IsLockSaveData = false;
  // The type is read before the pointer is cleared below. Without a current record nothing is
  // marked, but the lock is still released and the save still made.
  const eTutorialType type = CurrentTutorialData ? CurrentTutorialData->tutorialType : eTutorialType::None;
  if (type != eTutorialType::None) SetTutorialComplete(type);
  CurrenTableTutorialDataList.clear();
  CurrentTutorialData = nullptr;
  Data::SaveData(0);
}

// Leaves the chapter without marking it complete or saving, so GetStartTutorialType can offer it
// again.
void GameData::DropTutorial() {
  IsLockSaveData = false;
  CurrenTableTutorialDataList.clear();
  CurrentTutorialData = nullptr;
}

}  // namespace qm
