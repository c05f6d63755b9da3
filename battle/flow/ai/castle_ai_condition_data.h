// What the castle AI should aim a waiting card at now: the card's PvP action
// row lists battlefield situations (conditions) with target choices for
// each; one condition that holds is picked at random, then one of its
// choices. Seen from the AI's side: own is the AI castle's team, opposing
// the player's. The Select state asks it once per slot it visits.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/table_enums.h"

namespace qm {

class GameActor;
class UnitCharacter;
struct TablePvPActionData;

class CastleAIConditionData {
 public:
  // One situation of the table. A unit counts for it when it is neither a
  // ghost nor invincible and, unless the row says sliding units count, its
  // launch slide is over.
  class ConditionData {
   public:
    virtual ~ConditionData() = default;
    eAIPvPConditionType conditionType = eAIPvPConditionType::None;
    eTeamType teamType = eTeamType::None;
    // The row of the card asked about; set before each evaluation.
    const TablePvPActionData* tablePvPActionData = nullptr;

    virtual bool IsCondition() const = 0;
    void SetTeamType(eTeamType team) { teamType = team; }
    void SetPvPActionData(const TablePvPActionData* row) { tablePvPActionData = row; }
    bool IsConditionUnit(const UnitCharacter& unit) const;
    static bool IsConditionTargetUnit(const UnitCharacter& unit);
    bool IsConditionSlingUnit(const UnitCharacter& unit) const;

   protected:
    // The counting units of each side.
    std::vector<UnitCharacter*> CountingOwn() const;
    std::vector<UnitCharacter*> CountingOpposing() const;
  };

  explicit CastleAIConditionData(eTeamType teamType);
  ~CastleAIConditionData();
  CastleAIConditionData(const CastleAIConditionData&) = delete;
  CastleAIConditionData& operator=(const CastleAIConditionData&) = delete;

  // The target choice for the card actor waiting in a slot; None when the
  // actor has no card row with a PvP action row, when no listed condition
  // holds, or when the chosen condition lists no valid choice.
  eAIPvPActionType GetActionType(const GameActor* actor);

  // The condition object of a type (every type 0 to 13 has one).
  ConditionData& Condition(eAIPvPConditionType type) { return *cachedConditionDict.at(type); }

  eTeamType teamType = eTeamType::None;
  // The candidates of the current question.
  std::vector<ConditionData*> conditionDataList;
  std::map<eAIPvPConditionType, std::unique_ptr<ConditionData>> cachedConditionDict;
};

}  // namespace qm
