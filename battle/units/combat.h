// Target queries and offence: which colliders an action row reaches from
// where it stands (2D overlaps on the row's target layers, filtered by its
// self and tag rule), and the offence that applies the action to each
// reached target at most once, up to the row's count limit.
#pragma once

#include <vector>

#include "data/table_enums.h"
#include "engine/core/math.h"

namespace qm {

class AffectData;
class Collider2D;
class IDamageable;
class Transform;

class Combat {
 public:
  using Colliders = std::vector<Collider2D*>;

  // Applies the affect to the reached targets; the affect's count holds how
  // many took it (unchanged when nothing was reached).
  static void Offense(AffectData& affectData, Vector3 targetPosition);
  static Colliders GetTargets(AffectData& affectData, Vector3 targetPosition);
  static Colliders GetHitTargets(AffectData& affectData, Vector3 targetPosition);
  static Colliders GetTargetSingle(AffectData& affectData, Vector3 targetPosition);
  static Colliders GetTargetArea(AffectData& affectData, Vector3 targetPosition);
  static Colliders GetCircleTargets(AffectData& affectData, float radius, Vector3 center);
  static Colliders GetCircleTargets(AffectData& affectData, float radius);
  // The colliders within angle/2 of the aim, inside the radius.
  static Colliders GetFanTargets(AffectData& affectData, Vector3 targetPosition, float radius, float angle);
  static Colliders GetBoxTargets(AffectData& affectData, float width, float height);
  // Whether `col` may be a target of `actor` under the row's self and tag rule.
  static bool CanCollider(eTargetDetailType detailType, const Transform* actor, const Collider2D& col);
  static bool AffectTo(Transform& ofs, IDamageable* dfs, AffectData& affectData);
};

}  // namespace qm
