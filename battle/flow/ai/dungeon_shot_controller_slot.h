// The castle AI's hold on one of its castle's sling slots: the slot's touch
// calls and what the AI reads of the slot's active shot controller. The slot
// is referenced weakly, so a slot gone with its scene reads as empty.
#pragma once

#include "battle/flow/ai/castle_ai_slot.h"
#include "engine/core/ref.h"

namespace qm {

class BaseShotController;
class DungeonShotController;

class DungeonShotControllerSlot final : public CastleAISlot {
 public:
  explicit DungeonShotControllerSlot(Ref<DungeonShotController> slot) : slot_(slot) {}

  Vector3 SlotPosition() const override;
  bool OnPointerDown(Vector3 position) override;
  bool OnPointerDrag(Vector3 position) override;
  void OnPointerUp() override;
  GameActor* ShotActor() const override;
  bool IsShotCost() const override;
  Vector2 StartPosition() const override;
  float GetMaxDistance() const override;
  bool IsShotControll(Vector2 pull) const override;

  DungeonShotController* Slot() const { return slot_.Get(); }

 private:
  BaseShotController* Controller() const;
  Ref<DungeonShotController> slot_;
};

}  // namespace qm
