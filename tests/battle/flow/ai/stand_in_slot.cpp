/*
 * Turns a press, drags and a release into a recorded launch paid from the enemy castle's mana: the
 * press fixes the start, each drag rebuilds the pull from it, and the release checks the pull and
 * the mana.
 */
#include "stand_in_slot.h"

#include <algorithm>

#include "battle/flow/ai/castle_ai_states.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"

namespace qm::testing {

namespace {
DungeonData& Battle() { return *Data::Game().GetDungeonData(); }
constexpr eTeamType kTeam = eTeamType::Enemy;
}  // namespace

void StandInSlot::Hold(UnitCharacter* unit, int cost) {
  unit_ = unit;
  cost_ = cost;
  if (unit) unit->SetPosition(at_);
}

bool StandInSlot::IsShotCost() const { return unit_ && Battle().GetCastleMP(kTeam) >= float(cost_); }

bool StandInSlot::OnPointerDown(Vector3 position) {
  presses.push_back(CastleAITime());
  start_ = {position.x, position.y};
  pull = {};
  pressed_ = unit_.Get() != nullptr;
  return pressed_;
}

bool StandInSlot::OnPointerDrag(Vector3 position) {
  if (!pressed_) return false;
  drags.push_back(position);
  pull = (Vector2{position.x, position.y} - start_) * (maxDistance_ * 0.4f);
  float length = pull.Magnitude();
  // With a max distance of 4, a drag of 3 gives 3 x 1.6 = 4.8, which is scaled back to 4 in the
  // same direction.
  if (length > maxDistance_ && length > 0) pull = pull * (maxDistance_ / length);
  return true;
}

void StandInSlot::OnPointerUp() {
  ++releases;
  bool valid = pressed_ && IsShotControll(pull) && IsShotCost();
  pressed_ = false;
  // A refused release keeps the unit and the mana, so the slot can be pressed again.
  if (!valid) return;
  launches.push_back({CastleAITime(), pull});
  Battle().AddCastleMP(kTeam, -float(cost_));
  unit_.Reset();
}

}  // namespace qm::testing
