// GameData's tutorial steps that the rebuild and the migration take.
#include <algorithm>

#include "data/game_data.h"
#include "data/table_data.h"
#include "foundation/global_data.h"

namespace qm {

// Keeps tutorial completion in two places: a flag on each profile record, and the
// TutorialCompletes set that queries read. Start_Tutorial rebuilds the set from the records, so it
// must run before completion is asked for. With tutorials switched off, every chapter counts as
// complete.
bool GameData::IsTutorialComplete(eTutorialType type) const {
  if (!GlobalData::IsShowTutorial()) return true;
  return TutorialCompletes.count(int(type)) > 0;
}

void GameData::SetTutorialData(eTutorialType type) {
  CurrenTableTutorialDataList = TableData::GetTutorialDataList(type);
  if (CurrenTableTutorialDataList.empty()) return;
  // A chapter is recorded under the key of its first row, the same key Start_Tutorial stores, so
  // the two must agree.
  const std::string& first = CurrenTableTutorialDataList.front()->Key;
  CurrentTutorialData = nullptr;
  for (TutorialData& record : userData->tutorialDataList) {
    if (record.Key == first) {
      CurrentTutorialData = &record;
      break;
    }
  }
}

void GameData::SetTutorialComplete(eTutorialType type) {
  if (CurrentTutorialData) CurrentTutorialData->isComplete = true;
  TutorialCompletes.insert(int(type));
}

void GameData::SetForceTutorialComplete(eTutorialType type) {
  SetTutorialData(type);
  SetTutorialComplete(type);
  CurrenTableTutorialDataList.clear();
  CurrentTutorialData = nullptr;
}

void GameData::Start_Tutorial() {
  auto& records = userData->tutorialDataList;
  eTutorialType last = eTutorialType::None;
  for (const TableTutorialData& row : TableData::GetTableTutorialDictionary()) {
    // Only the first row of each run of equal types gets a record, which relies on the table
    // keeping a chapter's rows together.
    if (row.tutorial_type == last) continue;
    last = row.tutorial_type;
    const bool present = std::any_of(records.begin(), records.end(), [&](const TutorialData& r) { return r.Key == row.Key; });
    if (!present) records.emplace_back(row.Key);
  }
  for (TutorialData& record : records) {
    const TableTutorialData* row = TableData::GetTableTutorialData(record.Key);
    if (!row) continue;
    // The type is restored from the table, as CompleteTutorial and IsTutorial read it from the
    // record.
    record.tutorialType = row->tutorial_type;
    if (record.isComplete) TutorialCompletes.insert(int(record.tutorialType));
  }
  if (GlobalData::IsTestMode() && GlobalData::IsShowTutorial()) {
    const int mask = GlobalData::ShowTutorialMask();
    for (const EnumEntry& entry : EnumTableOf<eTutorialType>().entries) {
      // Enum values act as bits: a mask of 5 leaves chapters 1 and 4 to play and completes chapter
      // 2.
      if (entry.value == 0 || (mask & entry.value) != 0) continue;
      SetForceTutorialComplete(eTutorialType(entry.value));
    }
  }
}

}  // namespace qm
