// Bullets: a pooled carrier that takes an action row across the field and
// applies its own row (the launching row's projectile row) where it touches
// or lands. The bullet kinds (projectile_kinds.h) and the spawners
// (projectile_spawner.h) build on Projectile; bullets move on the fixed step.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "battle/units/game_actor.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace qm {

class AffectData;
class Collider2D;

// The pooled carrier of one application.
class EntityBehaviour : public Actor {
 public:
  using Callback = std::function<void()>;

  // While set, the wall-contact delay does not advance (only templates set it).
  bool isPause = false;
  bool isCompleted = false;
  std::shared_ptr<AffectData> affect;
  std::shared_ptr<AffectData> affect2;
  Ref<Transform> master;
  Vector3 targetPosition;
  int targetMask = 0;
  Callback onComplete;

  // Takes a copy of the caller's affect switched to the launching row's
  // projectile row (and a second copy for its second row), so the caller's
  // record keeps its own row.
  virtual void Init(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done);
  // Once: the callback, then back to the bullet pool.
  virtual void OnComplete();
  // Applies the affect to the collider's target; false without one.
  bool OnHitOne(Collider2D* col);

 protected:
  // Returns the bullet to its pool, or parks it when no pool made it.
  void ReturnToPool();
};

class Projectile : public EntityBehaviour {
 public:
  enum class Type { Single = 0, Multi = 1 };
  static constexpr std::string_view Effect_DeadProjectile = "Effect_DeadProjectile";

  Type type = Type::Single;
  float radius = 0.5f;
  Vector2 _offset;
  bool contactCollidee = true;
  float contactCollideeDelay = 0.5f;
  int contactMask = 0;
  float elapsedTime = 0;
  Vector3 direction;
  Vector3 startPosition;
  std::vector<int> damagedTargets;

  // The contact circle's offset, turned with the bullet about the view axis.
  Vector2 offset() const;

  void Init(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  void OnComplete() override;
  virtual bool CanSpawn(GameActor& actor) { return true; }
  // The caller has placed the bullet where it starts.
  virtual void Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done);
  // One step of motion; here only the clock.
  virtual void OnMove();

  // Offers the colliders under the contact circle to OnContact in query order.
  bool ContactOverlap();
  bool OnContact(Collider2D* col);
  // Applies the projectile's row; `contact` may be empty (a landing).
  void OnContactAction(const std::function<bool()>& contact);
  void OnContactAction() { OnContactAction(std::function<bool()>()); }
  void ContactActionOverlap() {
    OnContactAction([this] { return ContactOverlap(); });
  }
  void ClearDamagedTarget() { damagedTargets.clear(); }

  // Whether the wall layers count yet (tests and the spawners read it).
  bool WallsCount() const;

  // {"projectileType": "Single"|"Multi", "radius", "offset": [x, y], "contactCollidee",
  //  "contactCollideeDelay", "isPause"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void FixedUpdate() override;
  void OnDisable() override;
  // The shared part of Projectile::Init after the affect is stored.
  void ResetContact();
  // The launch without the kind's own part: Init, direction, start, list.
  void Launch(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done);
  // Leaves ActorManager::ProjectileList.
  void LeaveList();
  // The target id of a collider: its own transform, or its owner's for a hit zone.
  static int TargetId(const Collider2D& col);

 private:
  bool wallDelayRunning_ = false;
  float wallDelayTime_ = 0;
  // ContactOverlap's query result, its storage kept between steps.
  std::vector<Collider2D*> touching_;
};

namespace battle {

// Spawns the named bullet from the bullet pool under `parent` at `position`;
// null (logged once per name) when the pool lacks it.
Projectile* SpawnProjectile(std::string_view name, Transform* parent, Vector3 position);
// Returns every flying bullet to the pool and empties the list (battle end).
void ClearProjectiles();

}  // namespace battle
}  // namespace qm
