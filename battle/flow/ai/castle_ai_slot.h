// One sling slot as the castle AI plays it: the press, drag and release a
// finger makes, and what the AI reads of the slot's active shot controller.
// The castle gives the AI one per slot, index 0 left and 1 right.
#pragma once

#include "engine/core/math.h"

namespace qm {

class GameActor;

class CastleAISlot {
 public:
  virtual ~CastleAISlot() = default;

  // The slot's own world position, where the AI presses.
  virtual Vector3 SlotPosition() const = 0;
  // World positions, as a finger's; false when the slot refused the touch.
  virtual bool OnPointerDown(Vector3 position) = 0;
  virtual bool OnPointerDrag(Vector3 position) = 0;
  // Launches when the controller accepts the pull.
  virtual void OnPointerUp() = 0;

  // The actor waiting in the slot; null while the slot is empty or appearing.
  virtual GameActor* ShotActor() const = 0;
  bool IsShotActor() const { return ShotActor() != nullptr; }
  // A card is held and its side can pay for it.
  virtual bool IsShotCost() const = 0;
  // The press point of the aim in progress.
  virtual Vector2 StartPosition() const = 0;
  // The longest pull in world units; 0 without a controller.
  virtual float GetMaxDistance() const = 0;
  // Whether the active controller would launch with this pull (it points
  // back for the side and is long enough); false without a controller.
  virtual bool IsShotControll(Vector2 pull) const = 0;
};

}  // namespace qm
