/*
 * Finds the colliders an action reaches and applies the affect to them. An offence raises the
 * action event, picks a search by the row's hit type and area type, and passes each new target to
 * its own OnAffect. Searches start from the affect's position, except that a Target hit with a
 * circle looks around the aimed point. CanCollider filters their results by the master's
 * transform, tag and layer. Nothing is kept between calls; the outcome goes back in the affect's
 * count.
 */
#include "battle/units/combat.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/reference.h"
#include "battle/units/affect_data.h"
#include "battle/units/battle_fx.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_actor.h"
#include "data/table_action.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

namespace qm {
namespace {

Transform* MasterTransform(AffectData& affect) {
  GameActor* master = affect.master.Get();
  return master ? &master->transform() : nullptr;
}

// Keeps the physics query's order. Without a row the rule falls back to None, which drops the
// master itself and slingshots that CanCollider refuses.
Combat::Colliders Filter(AffectData& affect, Combat::Colliders found) {
  const TableActionData* row = affect.TableActionData();
  Transform* master = MasterTransform(affect);
  eTargetDetailType detail = row ? row->target_detail_type : eTargetDetailType::None;
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](Collider2D* c) { return !c || !Combat::CanCollider(detail, master, *c); }),
              found.end());
  return found;
}

}  // namespace

void Combat::Offense(AffectData& affectData, Vector3 targetPosition) {
  const TableActionData* row = affectData.TableActionData();
  if (!row) return;
  // The event and the camera shake come before the search, so they happen even when the action
  // reaches nothing.
  affectData.OnActionEvent(targetPosition);
  if (row->camera_shake_power > 0) battle::ShakeCamera(row->camera_shake_power, 0.5f);
  Colliders targets = GetTargets(affectData, targetPosition);
  if (targets.empty()) return;
  // Zero means no limit. The cast drops the fraction, so a stat of 2.9 lets two targets take the
  // hit.
  int limit = row->count_limit_stat_type == eStatType::None ? 0 : int(affectData.GetStat(row->count_limit_stat_type));
  // Each offence keeps its own list of ids, so an offence started from a
  // target's damage step cannot make this one hit a target twice.
  std::vector<int> damagableIdList;
  int affected = 0;
  for (Collider2D* col : targets) {
    if (limit > 0 && affected >= limit) break;
    if (!col) continue;
    IDamageable* target = col->gameObject().GetComponent<IDamageable>();
    if (!target) continue;
    int id = target->ID();
    // Hit zones answer their owner's ID, so a castle reached through two colliders is hit once.
    if (std::find(damagableIdList.begin(), damagableIdList.end(), id) != damagableIdList.end()) continue;
    GameActor* master = affectData.master.Get();
    // The master may be gone by now; the target's own transform then stands in, as AffectTo needs
    // a reference.
    Transform& ofs = master ? master->transform() : col->transform();
    bool took = AffectTo(ofs, target, affectData);
    // Recorded even when the hit was refused, so a second zone of the same target gives it no
    // second try. Only taken hits use up the limit.
    damagableIdList.push_back(id);
    if (took) ++affected;
  }
  if (affected > 0 && row->sound_play_type == eActionPlayType::Hit) battle::PlaySound(row->sound_effect_key);
  affectData.count = affected;
}

Combat::Colliders Combat::GetTargets(AffectData& affectData, Vector3 targetPosition) {
  return GetHitTargets(affectData, targetPosition);
}

Combat::Colliders Combat::GetHitTargets(AffectData& affectData, Vector3 targetPosition) {
  const TableActionData* row = affectData.TableActionData();
  if (!row) return {};
  switch (row->hit_type) {
    case eHitType::None:
    case eHitType::Target:
      return GetTargetSingle(affectData, targetPosition);
    case eHitType::Area:
      return GetTargetArea(affectData, targetPosition);
    default:
      return {};
  }
}

// Picks the collider nearest to the aimed point out of the whole area. On equal distances the
// first one found wins, and one 10000 units away or farther is never picked.
Combat::Colliders Combat::GetTargetSingle(AffectData& affectData, Vector3 targetPosition) {
  Colliders area = GetTargetArea(affectData, targetPosition);
  if (area.empty()) return {};
  const TableActionData* row = affectData.TableActionData();
  Transform* master = MasterTransform(affectData);
  Collider2D* best = nullptr;
  float bestDistance = 10000;
  for (Collider2D* col : area) {
    if (!col) continue;
    float d = Vector2::Distance(battle::XY(col->transform().position()), battle::XY(targetPosition));
    if (d < bestDistance && CanCollider(row->target_detail_type, master, *col)) {
      best = col;
      bestDistance = d;
    }
  }
  if (!best) return {};
  return {best};
}

Combat::Colliders Combat::GetTargetArea(AffectData& affectData, Vector3 targetPosition) {
  const TableActionData* row = affectData.TableActionData();
  if (!row) return {};
  switch (row->area_type) {
    case eAreaType::None:
    case eAreaType::Circle: {
      float angle = affectData.GetStat(row->angle_radius_stat_type);
      // Without a radius stat of its own the row uses the attack range. If that value is not
      // positive the Radius stat is added: a range of 0 and a Radius of 2 search 2 units.
      float radius = affectData.GetStat(row->radius_stat_type == eStatType::None ? eStatType::AtkRange
                                                                                  : row->radius_stat_type);
      if (radius <= 0) radius += affectData.GetStat(eStatType::Radius);
      // An angle of 0, or above 359, means a full circle; 90 gives a fan.
      if (angle <= 0 || angle > 359) {
        Vector3 center = row->hit_type == eHitType::Target ? targetPosition : affectData.position();
        return GetCircleTargets(affectData, radius, center);
      }
      return GetFanTargets(affectData, targetPosition, radius, angle);
    }
    case eAreaType::Box:
      return GetBoxTargets(affectData, affectData.GetStat(row->width_stat_type),
                           affectData.GetStat(row->height_stat_type));
    default:
      return {};
  }
}

Combat::Colliders Combat::GetCircleTargets(AffectData& affectData, float radius, Vector3 center) {
  if (radius <= 0) return {};
  return Filter(affectData, Physics2D::Get().OverlapCircleAll(battle::XY(center), radius, affectData.targetMask()));
}

Combat::Colliders Combat::GetCircleTargets(AffectData& affectData, float radius) {
  return GetCircleTargets(affectData, radius, affectData.position());
}

// Takes the full circle first, then drops what lies too far off the aim. With an angle of 90 the
// half is 45, so a collider 30 degrees to either side is in and one at 50 is out. The collider's
// own position is tested, not its outline. The affect must have a row, which GetTargetArea has
// checked.
Combat::Colliders Combat::GetFanTargets(AffectData& affectData, Vector3 targetPosition, float radius, float angle) {
  Vector3 origin = affectData.position();
  Vector2 aim = battle::Normalized(battle::XY(targetPosition - origin));
  if (radius <= 0) return {};
  Colliders found = Physics2D::Get().OverlapCircleAll(battle::XY(origin), radius, affectData.targetMask());
  const TableActionData* row = affectData.TableActionData();
  Transform* master = MasterTransform(affectData);
  Colliders out;
  const float half = angle * 0.5f;
  for (Collider2D* col : found) {
    if (!col) continue;
    Vector2 to = battle::Normalized(battle::XY(col->transform().position() - origin));
    // A collider on the origin, or an aim of zero length, lies in any fan.
    bool inside = true;
    if ((to.x != 0 || to.y != 0) && (aim.x != 0 || aim.y != 0)) {
      // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN
      // and a collider straight ahead would fail the test. The factor turns radians into degrees.
      float c = std::clamp(Vector2::Dot(aim, to), -1.f, 1.f);
      inside = std::acos(c) * 57.29578f <= half;
    }
    if (inside && CanCollider(row->target_detail_type, master, *col)) out.push_back(col);
  }
  return out;
}

// The box is centred on the affect's position and never turned towards the aim. A side of zero or
// less reaches nothing.
Combat::Colliders Combat::GetBoxTargets(AffectData& affectData, float width, float height) {
  if (width <= 0 || height <= 0) return {};
  return Filter(affectData, Physics2D::Get().OverlapBoxAll(battle::XY(affectData.position()), {width, height}, 0,
                                                           affectData.targetMask()));
}

// Without an actor, None and SelfIgnore accept any collider not tagged as a slingshot, and Self
// accepts none. SelfEqual compares tags only, so the actor itself passes too.
bool Combat::CanCollider(eTargetDetailType detailType, const Transform* actor, const Collider2D& col) {
  const GameObject& obj = col.gameObject();
  const Transform* colTransform = &col.transform();
  // Read for every candidate of every search: the tag is looked at, never copied.
  const std::string_view actorTag = actor ? std::string_view(actor->gameObject().tag()) : std::string_view();
  if (obj.tag() != Reference::TAG_SLINGSHOT) {
    switch (detailType) {
      case eTargetDetailType::None:
      case eTargetDetailType::SelfIgnore:
        return colTransform != actor;
      case eTargetDetailType::Self:
        return colTransform == actor;
      case eTargetDetailType::SelfEqual:
        return obj.tag() == actorTag;
      case eTargetDetailType::SelfEqualIgnore:
        return obj.tag() != actorTag;
      default:
        return false;
    }
  }
  // A slingshot can be reached only by an actor that is tagged as one. Between the two the layer
  // decides instead of the tag, whatever the rule, except for Self.
  if (actor && actorTag == Reference::TAG_SLINGSHOT) {
    if (detailType == eTargetDetailType::Self) return colTransform == actor;
    return obj.layer() != actor->gameObject().layer();
  }
  return false;
}

bool Combat::AffectTo(Transform& ofs, IDamageable* dfs, AffectData& affectData) {
  if (!dfs) return false;
  return dfs->OnAffect(ofs, affectData);
}

}  // namespace qm
