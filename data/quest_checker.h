// The filters a game event carries to the daily quests: which card caused a
// kill or was launched. The battle builds one per event and hands it to
// GameData::AssignQuest; each task's check type decides what it compares.
#pragma once

#include <string>

#include "data/table_enums.h"

namespace qm {

struct QuestTaskData;

class IQuestChecker {
 public:
  virtual ~IQuestChecker() = default;
  virtual bool IsMatch(const QuestTaskData& task) const = 0;
};

// A kill by a unit or a skill launched from a card.
struct QuestCheckEnemyKill : IQuestChecker {
  eGradeType gradeType = eGradeType::None;
  eCardType cardType = eCardType::None;
  int cost = 0;
  std::string key;
  bool isSlingKill = false;  // the unit was still in its launch slide (never for skills)

  bool IsMatch(const QuestTaskData& task) const override;
};

// A card launched by the player's side.
struct QuestCheckCardUse : IQuestChecker {
  eGradeType gradeType = eGradeType::None;
  eCardType cardType = eCardType::None;
  int cost = 0;
  std::string key;

  bool IsMatch(const QuestTaskData& task) const override;
};

// Events without a card: every task of the timing matches.
struct QuestCheckTrue : IQuestChecker {
  bool IsMatch(const QuestTaskData&) const override { return true; }
};

}  // namespace qm
