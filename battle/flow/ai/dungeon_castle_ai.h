// The opponent's castle in a PvP battle, played by the device: a state
// machine of three states (Ready, Select, Shot) waits for mana, picks a slot
// and a target, then presses, drags for half a second and lets go through
// the castle's own sling slots, the same calls a player's finger makes. It
// runs on the fixed step in scaled time, so it slows with the battle and
// stands still at time scale 0. The PvP rules enter it with the opponent's
// record and start and stop it with play.
#pragma once

#include <memory>
#include <vector>

#include "battle/flow/aiming/dungeon_castle.h"
#include "data/table_enums.h"
#include "engine/core/math.h"
#include "engine/core/scheduler.h"
#include "foundation/single_finite_state_machine.h"

namespace qm {

class CastleAISlot;
class PvPData;

class DungeonCastleAI : public DungeonCastle {
 public:
  static constexpr std::string_view CastleAI = "StartCastleAI";
  static constexpr std::string_view ResourceCastleName1 = "Castle_1";
  static constexpr std::string_view ResourceCastleName2 = "Castle_2";
  static constexpr std::string_view ResourceCastleName3 = "Castle_3";
  // Scaled seconds from the start of play to the AI's first state.
  static constexpr float StartDelay = 2.f;

  DungeonCastleAI();
  ~DungeonCastleAI() override;

  // The castle's entry with the opponent's record; the AI then drives the
  // castle's slots, and keeps the player's current PvP tier.
  void OnEnter(PlayerUserData& side) override;
  // Makes the state machine StartDelay scaled seconds later, in Ready.
  void OnStartDungeon() override;
  // Drops the state machine and any pending start. A Shot in progress lets
  // go of its slot without a launch: the battle is over.
  void OnStopDungeon() override;
  // The hit animation, then the opponent's castle picture for its health.
  void OnRefreshHP() override;

  // Touches on the current slot: the press at the slot's own position.
  void OnPointerDown();
  void OnPointerDrag(Vector3 position);
  void OnPointerUp();

  // The slots the AI drives, index 0 left; the entry sets the castle's own.
  void SetSlots(std::vector<std::unique_ptr<CastleAISlot>> slots);
  const std::vector<CastleAISlot*>& AISlots() const { return slotViews_; }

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
