// One application of one action row by one acting actor (its master): the
// record that travels with an action into each target's damage formula.
// The row is looked up by key at every use and the stats read from the
// master's live stat block, so a stat change applies to actions under way.
#pragma once

#include <memory>
#include <string>

#include "battle/units/ability_data.h"
#include "data/table_enums.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qm {

class GameActor;
struct TableActionData;

class AffectData {
 public:
  // A new guid; the team from the master's model; the origin at the master.
  AffectData(GameActor* master, std::string actionKey, std::shared_ptr<AbilityData> ability, eStatType atkType);
  // A new guid and count 0; the origin at the master's current position.
  AffectData(const AffectData& other);
  AffectData& operator=(const AffectData&) = delete;
  std::shared_ptr<AffectData> Clone() const { return std::make_shared<AffectData>(*this); }

  std::string guid;
  Ref<GameActor> master;
  eTeamType teamType = eTeamType::None;
  std::string actionKey;
  std::shared_ptr<AbilityData> ability;
  eStatType atkType = eStatType::None;
  int count = 0;

  // Follows the master when the row roots the action or its effect on it.
  Vector3 position();
  void SetPosition(Vector3 p) { position_ = p; }
  const qm::TableActionData* TableActionData() const;
  int targetMask() const;
  bool IsValid() const { return !actionKey.empty(); }
  // 0 for None and for a stat the block lacks.
  float GetStat(eStatType type) const;
  // Runs the row's action event (action_event.h); false when the row names none.
  bool OnActionEvent(Vector3 targetPosition);

 private:
  Vector3 position_;
};

}  // namespace qm
