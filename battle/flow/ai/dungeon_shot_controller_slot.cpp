/*
 * Forwards the castle AI's touches to a sling slot and its questions to the shot controller active
 * in that slot. Both references are resolved again on each call, so a slot that swaps its
 * controller is followed without rewiring. When either is gone, the answers are false, null or
 * zero, which the AI reads as a slot it cannot use.
 */
#include "battle/flow/ai/dungeon_shot_controller_slot.h"

#include "battle/flow/aiming/dungeon_shot_controller.h"

namespace qm {

BaseShotController* DungeonShotControllerSlot::Controller() const {
  DungeonShotController* slot = slot_.Get();
  return slot ? slot->shotController.Get() : nullptr;
}

Vector3 DungeonShotControllerSlot::SlotPosition() const {
  DungeonShotController* slot = slot_.Get();
  return slot ? slot->transform().position() : Vector3{};
}

// False covers both a slot that is gone and one that refused the press, so the caller cannot tell
// the two apart.
bool DungeonShotControllerSlot::OnPointerDown(Vector3 position) {
  DungeonShotController* slot = slot_.Get();
  return slot && slot->OnPointerDown(position);
}

bool DungeonShotControllerSlot::OnPointerDrag(Vector3 position) {
  DungeonShotController* slot = slot_.Get();
  return slot && slot->OnPointerDrag(position);
}

void DungeonShotControllerSlot::OnPointerUp() {
  if (DungeonShotController* slot = slot_.Get()) slot->OnPointerUp();
}

GameActor* DungeonShotControllerSlot::ShotActor() const {
  BaseShotController* controller = Controller();
  return controller ? controller->ShotActor() : nullptr;
}

bool DungeonShotControllerSlot::IsShotCost() const {
  BaseShotController* controller = Controller();
  return controller && controller->IsShotCost();
}

Vector2 DungeonShotControllerSlot::StartPosition() const {
  BaseShotController* controller = Controller();
  return controller ? controller->startPosition : Vector2{};
}

// With no controller the range is 0, so a caller must not divide by it unchecked.
float DungeonShotControllerSlot::GetMaxDistance() const {
  BaseShotController* controller = Controller();
  return controller ? controller->GetMaxDistance() : 0.f;
}

bool DungeonShotControllerSlot::IsShotControll(Vector2 pull) const {
  BaseShotController* controller = Controller();
  return controller && controller->IsShotControll(pull);
}

}  // namespace qm
