// Turns the castle AI's target choice into an actor to aim at, with
// fallbacks: the chosen chooser, then a random unit of the side the card is
// meant for, then a random hit area of the opposing castle, so a shot has a
// target while that castle stands. The Shot state asks it at each entry,
// passing which actors its slot can launch at: every chooser and fallback
// passes over the others, so a choice falls to the next actor its rule
// allows rather than to one the launch would be refused for.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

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
    // Whether the shot can be aimed at the actor; all can without a filter.
    bool IsAimable(const GameActor& actor) const { return !aimable || !*aimable || (*aimable)(actor); }
    // The actors of the list the shot can be aimed at, in the list's order.
    template <class T>
    std::vector<T*> Aimable(std::vector<T*> actors) const {
      std::erase_if(actors, [this](T* actor) { return !actor || !IsAimable(*actor); });
      return actors;
    }
    const std::function<bool(const GameActor&)>* aimable = nullptr;
  };

  explicit CastleAIActionData(eTeamType teamType);
  ~CastleAIActionData();
  CastleAIActionData(const CastleAIActionData&) = delete;
  CastleAIActionData& operator=(const CastleAIActionData&) = delete;

  // Selects the chooser of the type; None (or an unknown value) selects none.
  void OnEnter(eAIPvPActionType actionType);
  void SetPvPActionData(const TablePvPActionData* row) { tablePvPActionData = row; }
  // The actors the current shot can be aimed at; an empty filter allows all.
  void SetAimable(std::function<bool(const GameActor&)> filter) { aimable = std::move(filter); }
  GameActor* GetTarget() const;

  // The chooser of a type 1 to 14; null otherwise.
  const ActionData* GetChooser(eAIPvPActionType type) const;

  const ActionData* actionData = nullptr;
  eTeamType teamType = eTeamType::None;
  const TablePvPActionData* tablePvPActionData = nullptr;
  std::map<eAIPvPActionType, std::unique_ptr<ActionData>> actionDict;
  std::function<bool(const GameActor&)> aimable;
};

}  // namespace qm
