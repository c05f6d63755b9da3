/*
 * Launches other bullets on behalf of a spawner that is itself a Projectile. A group spawner walks
 * its loaded entries in a scaled-time task loop, aims each bullet from its own start position and
 * completes after the last entry. A chain spawner is driven by its segments: one segment's
 * completion callback schedules a delayed step, which merges the hit ids, searches for the next
 * target and fires again. Both hand out clones of the shared affect and stop once it is gone or
 * the spawner is completed. Tasks and callbacks hold a Ref and check it, because the spawner may
 * vanish between steps.
 */
#include "battle/units/projectile_spawner.h"

#include <algorithm>
#include <cmath>

#include "app/reference.h"
#include "battle/units/affect_data.h"
#include "battle/units/battle_types.h"
#include "battle/units/combat.h"
#include "data/table_action.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

namespace qm {

// Sets the launch state itself without calling Projectile's own Init. The wall mask is added only
// when contactCollidee is set and its delay is practically zero (under 1e-5); with a delay of 0.5,
// contactMask stays equal to targetMask.
void ProjectileSpawner::Init(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                             Callback done) {
  affect = std::move(affectData);
  affect2.reset();
  SetLayer(Reference::LAYER_ENTITY());
  isCompleted = false;
  targetMask = affect ? affect->targetMask() : 0;
  contactMask = targetMask;
  elapsedTime = 0;
  master = shooter;
  targetPosition = target;
  onComplete = std::move(done);
  if (contactCollidee && std::fabs(contactCollideeDelay) < 1e-5f) contactMask |= Reference::MASK_WALL();
}

template <class T>
void BaseProjectileGroupSpawner<T>::Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                                         Callback done) {
  this->Launch(std::move(affectData), shooter, target, std::move(done));
  StartSpawnRoutine();
}

template <class T>
void BaseProjectileGroupSpawner<T>::StartSpawnRoutine() {
  Ref<Projectile> self(this);
  size_t next = 0;
  TaskOptions options;
  options.segment = TaskSegment::Scaled;
  // The loop keeps its place in `next` between calls. With delays 0, 0, 0.2, 0 the first three
  // bullets leave in one step, the fourth 0.2 seconds later, and OnComplete follows in that same
  // step. A delay on the last entry postpones OnComplete as well.
  Engine::Get().tasks().StartLoop(
      [self, next]() mutable -> Wait {
        auto* spawner = static_cast<BaseProjectileGroupSpawner<T>*>(self.Get());
        if (!spawner || spawner->isCompleted || !spawner->affect) return Wait::Done();
        while (next < spawner->spawnDataList.size()) {
          const T& entry = spawner->spawnDataList[next++];
          Projectile* bullet = battle::SpawnProjectile(entry.templateName, spawner->transform().parent(), {});
          // An entry whose template can't be spawned is passed over together with its delay.
          if (!bullet) continue;
          Vector3 aim = spawner->GetTargetPosition(entry);
          spawner->targetPosition = aim;
          bullet->SetPosition(spawner->startPosition);
          bullet->Shot(spawner->affect->Clone(), spawner->master.Get(), aim, {});
          // Shot may end the spawner, and `entry` refers into its list, so the Ref must be checked
          // before the delay is read.
          if (!self) return Wait::Done();
          if (entry.shotDelay > 0) return Wait::Seconds(entry.shotDelay);
        }
        spawner->OnComplete();
        return Wait::Done();
      },
      options);
}

template <class T>
bool BaseProjectileGroupSpawner<T>::LoadEntries(const Fields& fields) {
  Projectile::LoadFields(fields);
  // Loading again replaces the pattern instead of adding to it.
  spawnDataList.clear();
  for (const Fields& entry : fields.Children("spawnDataList")) {
    T data;
    data.templateName = entry.String("templateName");
    data.distance = entry.Float("distance");
    data.shotDelay = entry.Float("shotDelay");
    if (data.shotDelay < 0) entry.Error("shotDelay", "must not be negative");
    LoadEntry(entry, data);
    spawnDataList.push_back(std::move(data));
  }
  return fields.ok();
}

// The template bodies live in this source file, so a new entry type needs its own instantiation
// here or it won't link.
template class BaseProjectileGroupSpawner<ProjectileSpawnData_Angle>;
template class BaseProjectileGroupSpawner<ProjectileSpawnData_Direction>;

// Turns the aim into degrees, adds the entry's angle and converts back to radians. An aim of (0,
// 1) is 90 degrees; with angle 30 and distance 2 the bullet goes to about (-1, 1.73) from the
// start. A zero aim counts as 0 degrees, along +x.
Vector3 ProjectileGroupSpawner_Angle::GetTargetPosition(const ProjectileSpawnData_Angle& data) {
  float phi = (std::atan2(direction.y, direction.x) * 57.29578f + data.angle) * 0.017453292f;
  return startPosition + Vector3{std::cos(phi), std::sin(phi), 0} * data.distance;
}

void ProjectileGroupSpawner_Angle::LoadEntry(const Fields& entry, ProjectileSpawnData_Angle& data) {
  data.angle = entry.Float("angle");
}

bool ProjectileGroupSpawner_Angle::LoadFields(const Fields& fields) { return LoadEntries(fields); }

// The direction isn't normalized, so its length scales the distance: (0.5, 0) with distance 4 ends
// 2 units to the right.
Vector3 ProjectileGroupSpawner_Direction::GetTargetPosition(const ProjectileSpawnData_Direction& data) {
  return startPosition + battle::XY0(data.direction * data.distance);
}

void ProjectileGroupSpawner_Direction::LoadEntry(const Fields& entry, ProjectileSpawnData_Direction& data) {
  data.direction = entry.Vec2("direction");
}

bool ProjectileGroupSpawner_Direction::LoadFields(const Fields& fields) { return LoadEntries(fields); }

// Chain

void ProjectileChainSpawner::Init(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                                  Callback done) {
  ProjectileSpawner::Init(std::move(affectData), shooter, target, std::move(done));
  shotCount = 0;
}

void ProjectileChainSpawner::Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                                  Callback done) {
  Launch(std::move(affectData), shooter, target, std::move(done));
  OnSpawn(position(), targetPosition);
}

void ProjectileChainSpawner::OnMove() {
  Projectile::OnMove();
  // With shotMaxCount 3, three segments fire and a fourth OnSpawn call raises the count to 4,
  // which ends the spawner here. When a jump finds no target the count stays put, and the duration
  // ends it instead.
  if (shotCount > shotMaxCount || elapsedTime > duration) OnComplete();
}

void ProjectileChainSpawner::OnSpawn(Vector3 start, Vector3 target) {
  if (isCompleted || !affect) return;
  // The count goes up before the spawn, so a segment that fails to spawn still uses up a shot.
  if (++shotCount > shotMaxCount) return;
  Projectile* segment = battle::SpawnProjectile(chainTemplateName, transform().parent(), {});
  if (!segment) return;
  segment->SetPosition(start);
  Ref<ProjectileChainSpawner> self(this);
  Ref<Projectile> segmentRef(segment);
  segment->Shot(affect->Clone(), master.Get(), target, [self, segmentRef] {
    ProjectileChainSpawner* spawner = self.Get();
    Projectile* done = segmentRef.Get();
    if (!spawner || !done) return;
    // What the segment hit and where it ended, read now: the segment may
    // be back in its pool before the next jump.
    spawner->StartChainStep(done->damagedTargets, done->position());
  });
  // A segment touching a crowd must not strike again what an earlier one hit.
  segment->damagedTargets = damagedTargets;
}

// Runs in two calls of one task: the first only waits for the delay, the second does the jump. The
// hit ids must be merged before FindTarget runs, or the target just struck, being closest, could
// be chosen again. Ids already listed aren't added twice.
void ProjectileChainSpawner::StartChainStep(std::vector<int> hit, Vector3 from) {
  Ref<ProjectileChainSpawner> self(this);
  bool waited = false;
  float delay = shotDelay;
  Engine::Get().tasks().StartLoop([self, hit = std::move(hit), from, waited, delay]() mutable -> Wait {
    if (!waited) {
      waited = true;
      return Wait::Seconds(delay);
    }
    ProjectileChainSpawner* spawner = self.Get();
    if (!spawner || spawner->isCompleted) return Wait::Done();
    for (int id : hit)
      if (std::find(spawner->damagedTargets.begin(), spawner->damagedTargets.end(), id) ==
          spawner->damagedTargets.end())
        spawner->damagedTargets.push_back(id);
    if (Collider2D* next = spawner->FindTarget(from)) spawner->OnSpawn(from, next->transform().position());
    return Wait::Done();
  });
}

// The search circle is shifted by offset(), while nearness is measured from `position` itself.
// Without a table row the detail type is None, and the strict comparison keeps the earlier of two
// equal distances.
Collider2D* ProjectileChainSpawner::FindTarget(Vector3 position) {
  Vector2 center = battle::XY(position) + offset();
  const TableActionData* row = affect ? affect->TableActionData() : nullptr;
  eTargetDetailType detail = row ? row->target_detail_type : eTargetDetailType::None;
  Transform* shooter = master.Get();
  Collider2D* best = nullptr;
  float bestDistance = 0;
  for (Collider2D* col : Physics2D::Get().OverlapCircleAll(center, radius, contactMask)) {
    if (!col) continue;
    int id = TargetId(*col);
    if (std::find(damagedTargets.begin(), damagedTargets.end(), id) != damagedTargets.end()) continue;
    if (!Combat::CanCollider(detail, shooter, *col)) continue;
    float d = Vector2::Distance(battle::XY(col->transform().position()), battle::XY(position));
    if (!best || d < bestDistance) {
      best = col;
      bestDistance = d;
    }
  }
  return best;
}

// Present values serve as fallbacks for missing keys. An empty template name is an error, since
// the chain would have nothing to fire.
bool ProjectileChainSpawner::LoadFields(const Fields& fields) {
  Projectile::LoadFields(fields);
  chainTemplateName = fields.String("chainTemplateName", chainTemplateName);
  duration = fields.Float("duration", duration);
  shotDelay = fields.Float("shotDelay", shotDelay);
  shotMaxCount = fields.Int("shotMaxCount", shotMaxCount);
  if (chainTemplateName.empty()) fields.Error("chainTemplateName", "names no bullet");
  if (shotDelay < 0) fields.Error("shotDelay", "must not be negative");
  return fields.ok();
}

}  // namespace qm
