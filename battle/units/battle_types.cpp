/*
 * Gives the battle actors their target masks, vector normalising, clock and table constants, read
 * afresh from the app, engine and tables at each call.
 */
#include "battle/units/battle_types.h"

#include <cmath>

#include "app/reference.h"
#include "data/table_data.h"
#include "engine/core/engine.h"

namespace qm::battle {

TargetLayerMasks TargetLayers() {
  return {Reference::MASK_MINE(), Reference::MASK_MINE_BOSS(), Reference::MASK_ENEMY(), Reference::MASK_ENEMY_BOSS()};
}

int TargetMask(const TableActionData* row, eTeamType team) { return row ? row->GetTargetMask(team, TargetLayers()) : 0; }

int SlingTargetMask(const TableActionData* row, eTeamType team) {
  return row ? row->GetSlingTargetMask(team, TargetLayers()) : 0;
}

Vector3 NormalizeXY(Vector3 v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Written as a negated >= so that a NaN length also gives zero, as a plain < would let it
  // through. For example, (3, 4) has length 5 and gives (0.6, 0.8, 0).
  if (!(len >= 0.00001f)) return {};
  return {v.x / len, v.y / len, 0};
}

Vector2 Normalized(Vector2 v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (!(len >= 0.00001f)) return {};
  return {v.x / len, v.y / len};
}

float Now() {
  const Time& time = Engine::Get().time();
  return float(time.inFixedTimeStep ? time.fixedTime : time.time);
}

float DeltaTime() {
  const Time& time = Engine::Get().time();
  // Chosen by the same flag as in Now, so clock and step length always match.
  return float(time.inFixedTimeStep ? time.fixedDeltaTime : time.deltaTime);
}

float Define(std::string_view key) { return TableData::GetDefineValue(key); }

}  // namespace qm::battle
