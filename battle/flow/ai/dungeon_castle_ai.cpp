/*
 * Runs the opponent's castle from entry to stop. Entry wraps the sling slots for the AI, the start
 * schedules the state machine, the fixed step updates it, and the stop or the destruction clears
 * it. The states act on the castle through the pointer methods, which pass to CurrentController
 * and do nothing while it is null.
 */
#include "battle/flow/ai/dungeon_castle_ai.h"

#include "app/resource_data.h"
#include "app/resource_manager.h"
#include "battle/flow/ai/castle_ai_slot.h"
#include "battle/flow/ai/castle_ai_states.h"
#include "battle/flow/ai/dungeon_shot_controller_slot.h"
#include "battle/flow/pvp_enemy_user_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace qm {

DungeonCastleAI::DungeonCastleAI() = default;
DungeonCastleAI::~DungeonCastleAI() = default;

void DungeonCastleAI::OnEnter(PlayerUserData& side) {
  DungeonCastle::OnEnter(side);
  std::vector<std::unique_ptr<CastleAISlot>> slots;
  // The wrappers keep the order of the castle's slots, so an index into AISlots() means the same
  // slot as in ShotControllers.
  for (const Ref<DungeonShotController>& slot : ShotControllers)
    slots.push_back(std::make_unique<DungeonShotControllerSlot>(slot));
  SetSlots(std::move(slots));
  PvPData = Data::Game().GetCurrentPvPData();
  auto* opponent = dynamic_cast<const PvPEnemyUserData*>(&side);
  // A side that is not a generated PvP opponent gets a spread of 0.
  randomAngle = opponent ? opponent->randomAngle : 0.f;
}

void DungeonCastleAI::SetSlots(std::vector<std::unique_ptr<CastleAISlot>> slots) {
  slots_ = std::move(slots);
  // The views are raw pointers into slots_, so both lists change together; a pointer taken from
  // the old views ends with the old slots.
  slotViews_.clear();
  for (const auto& slot : slots_) slotViews_.push_back(slot.get());
}

void DungeonCastleAI::OnRefreshHP() {
  DungeonCastle::OnRefreshHP();
  DungeonData* dungeon = Data::Dungeon();
  float max = dungeon ? dungeon->GetCastleHPMax(TeamType()) : 0.f;
  if (max <= 0) return;
  float share = dungeon->GetCastleHP(TeamType()) / max;
  // Both limits belong to the lower picture: 60 of 100 health is 0.6 and shows the second, and
  // exactly half shows the third.
  std::string_view name = share > 0.8f ? ResourceCastleName1 : share > 0.5f ? ResourceCastleName2 : ResourceCastleName3;
  ResourceManager* resources = ResourceManager::Instance();
  const ResourceEnemyCastleData* record = resources ? resources->GetResourceEnemyCastle(name) : nullptr;
  if (SpriteRenderer* picture = SpriteCastle.Get(); picture && record) picture->SetSprite(record->Sprite());
}

void DungeonCastleAI::OnStartDungeon() {
  // A second start within the delay replaces the pending one, so only one machine gets made.
  Engine::Get().tasks().Stop(startTask_);
  TaskOptions options;
  options.owner = &gameObject();
  startTask_ = Engine::Get().tasks().After(StartDelay, [this] { CreateMachine(); }, options);
}

void DungeonCastleAI::CreateMachine() {
  startTask_ = TaskHandle();
  CtrlFSM = std::make_unique<SingleFiniteStateMachine<DungeonCastleAI>>(this, false);
  CtrlFSM->SetNextState<CastleAIState_Ready>();
}

void DungeonCastleAI::OnStopDungeon() {
  Engine::Get().tasks().Stop(startTask_);
  startTask_ = TaskHandle();
  if (!CtrlFSM) return;
  // Back on the press point the pull is void, so the release in the Shot's
  // exit cancels instead of launching into a decided battle.
  if (CurrentController && CtrlFSM->IsCurrentState<CastleAIState_Shot>()) {
    Vector2 press = CurrentController->StartPosition();
    CurrentController->OnPointerDrag({press.x, press.y, 0});
  }
  CtrlFSM->Clear();
  // The stop may come from inside one of the machine's own states (a launch
  // that ends the battle), so the machine is freed at the next step.
  retired_ = std::move(CtrlFSM);
  // Reset only after Clear, because the Shot's exit still lets go of the slot through this
  // pointer.
  CurrentController = nullptr;
}

void DungeonCastleAI::FixedUpdate() {
  // No state is running at this point, so a machine retired by a stop can be destroyed before the
  // current one takes its step.
  retired_.reset();
  if (CtrlFSM) CtrlFSM->Update();
}

void DungeonCastleAI::OnDestroy() {
  Engine::Get().tasks().Stop(startTask_);
  if (CtrlFSM) CtrlFSM->Clear();
}

void DungeonCastleAI::OnPointerDown() {
  if (CurrentController) CurrentController->OnPointerDown(CurrentController->SlotPosition());
}

void DungeonCastleAI::OnPointerDrag(Vector3 position) {
  if (CurrentController) CurrentController->OnPointerDrag(position);
}

void DungeonCastleAI::OnPointerUp() {
  if (CurrentController) CurrentController->OnPointerUp();
}

}  // namespace qm
