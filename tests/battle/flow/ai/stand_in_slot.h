// A sling slot for the castle AI tests, standing in for the castle's real
// slots: it holds a card's waiting unit at its place, turns a press and a
// drag into a pull (drag offset x max distance x 0.4, clamped to the max
// distance) and on release launches when the pull points up the field
// (y >= 0, the AI's backwards), is at least 0.2 long and the side can pay,
// recording each launch and taking the mana.
#pragma once

#include <string>
#include <vector>

#include "battle/flow/ai/castle_ai_slot.h"
#include "battle/units/unit_character.h"
#include "engine/core/ref.h"

namespace qm::testing {

class StandInSlot : public CastleAISlot {
 public:
  struct Launch {
    float time = 0;
    Vector2 pull;
  };

  StandInSlot(Vector3 at, float maxDistance) : at_(at), maxDistance_(maxDistance) {}
  // The unit waits in the slot (placed at it, not on the field); null empties it.
  void Hold(UnitCharacter* unit, int cost);

  Vector3 SlotPosition() const override { return at_; }
  bool OnPointerDown(Vector3 position) override;
  bool OnPointerDrag(Vector3 position) override;
  void OnPointerUp() override;
  GameActor* ShotActor() const override { return unit_.Get(); }
  bool IsShotCost() const override;
  Vector2 StartPosition() const override { return start_; }
  float GetMaxDistance() const override { return maxDistance_; }
  bool IsShotControll(Vector2 pull) const override { return pull.y >= 0 && pull.Magnitude() >= 0.2f; }

  std::vector<float> presses;
  std::vector<Vector3> drags;
  std::vector<Launch> launches;
  int releases = 0;
  Vector2 pull;

 private:
  Vector3 at_;
  float maxDistance_;
  Ref<UnitCharacter> unit_;
  int cost_ = 0;
  Vector2 start_;
  bool pressed_ = false;
};

}  // namespace qm::testing
