// The opponent's castle in a PvP battle, played by the device: a state
// machine of three states (Ready, Select, Shot) waits for mana, picks a slot
// and a target, then presses, drags for half a second and lets go through
// the same slots a player's finger uses. It runs on the fixed step in scaled
// time, so it slows with the battle and stands still at time scale 0.
#pragma once

#include <memory>
#include <vector>

#include "data/table_enums.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"
#include "foundation/single_finite_state_machine.h"

namespace qm {

class CastleAISlot;
class PlayerUserData;
class PvPData;

class DungeonCastleAI : public Component {
 public:
  static constexpr std::string_view CastleAI = "StartCastleAI";
  static constexpr std::string_view ResourceCastleName1 = "Castle_1";
  static constexpr std::string_view ResourceCastleName2 = "Castle_2";
  static constexpr std::string_view ResourceCastleName3 = "Castle_3";
  // Scaled seconds from the start of play to the AI's first state.
  static constexpr float StartDelay = 2.f;

  DungeonCastleAI();
  ~DungeonCastleAI() override;

  // The opponent's record and the slots the AI drives (owned by the castle
  // for its whole life). The player's current PvP tier is kept as well.
  void OnEnter(PlayerUserData* userData, std::vector<std::unique_ptr<CastleAISlot>> slots);
  // Makes the state machine StartDelay scaled seconds later, in Ready.
  void OnStartDungeon();
  // Drops the state machine and any pending start. A Shot in progress lets
  // go of its slot without a launch: the battle is over.
  void OnStopDungeon();

  // Touches on the current slot: the press at the slot's own position.
  void OnPointerDown();
  void OnPointerDrag(Vector3 position);
  void OnPointerUp();

  eTeamType TeamType() const;
  const std::vector<CastleAISlot*>& ShotControllers() const { return slotViews_; }

  PlayerUserData* userData = nullptr;
  const qm::PvPData* PvPData = nullptr;
  Vector3 targetPosition;
  CastleAISlot* CurrentController = nullptr;
  eAIPvPActionType actionType = eAIPvPActionType::None;
  std::unique_ptr<SingleFiniteStateMachine<DungeonCastleAI>> CtrlFSM;
  int controllerIndex = 0;
  // The opponent's aim spread in degrees, from its generated record at entry.
  float randomAngle = 0;

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void CreateMachine();

  std::vector<std::unique_ptr<CastleAISlot>> slots_;
  std::vector<CastleAISlot*> slotViews_;
  TaskHandle startTask_;
  // A machine dropped by a stop from inside its own state lives to the next step.
  std::unique_ptr<SingleFiniteStateMachine<DungeonCastleAI>> retired_;
};

}  // namespace qm
