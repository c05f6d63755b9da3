// Turns the castle AI's target choice into an actor to aim at, with
// fallbacks: the chosen chooser, then a random unit of the side the card is
// meant for, then a random hit area of the opposing castle, so a shot has a
// target while that castle stands. The Shot state asks it at each entry.
#pragma once

#include <map>
#include <memory>

#include "data/table_enums.h"

namespace qm {

class GameActor;
class UnitCharacter;
struct TablePvPActionData;

class CastleAIActionData {
 public:
  // One target choice; answers null when nothing qualifies. Ties go to the
  // first unit in the registry's order.
  class ActionData {
   public:
    virtual ~ActionData() = default;
    eTeamType teamType = eTeamType::None;

    virtual GameActor* GetTarget() const = 0;
    void SetTeamType(eTeamType team) { teamType = team; }
    // Neither a ghost nor invincible.
    static bool IsTargetUnit(const UnitCharacter& unit);
  };

  explicit CastleAIActionData(eTeamType teamType);
  ~CastleAIActionData();
  CastleAIActionData(const CastleAIActionData&) = delete;
  CastleAIActionData& operator=(const CastleAIActionData&) = delete;

  // Selects the chooser of the type; None (or an unknown value) selects none.
  void OnEnter(eAIPvPActionType actionType);
  void SetPvPActionData(const TablePvPActionData* row) { tablePvPActionData = row; }
  GameActor* GetTarget() const;

  // The chooser of a type 1 to 14; null otherwise.
  const ActionData* GetChooser(eAIPvPActionType type) const;

  const ActionData* actionData = nullptr;
  eTeamType teamType = eTeamType::None;
  const TablePvPActionData* tablePvPActionData = nullptr;
  std::map<eAIPvPActionType, std::unique_ptr<ActionData>> actionDict;
};

}  // namespace qm
