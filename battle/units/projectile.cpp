/*
 * Carries an affect from launch to impact. Launch stores the affect, aims the bullet and enters it
 * in ActorManager's ProjectileList; FixedUpdate then calls OnMove, where a bullet kind moves
 * itself and asks for its contact or landing action. A contact must pass contactMask, the collider
 * check, targetMask and damagedTargets before the affect is applied. OnComplete ends the flight
 * once, taking the bullet off the list, running the callback and giving the bullet back, so code
 * that follows a step or a contact must check the bullet again.
 */
#include "battle/units/projectile.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/base_action.h"
#include "battle/units/battle_fx.h"
#include "battle/units/battle_types.h"
#include "battle/units/combat.h"
#include "data/table_action.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

namespace qm {

void EntityBehaviour::Init(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) {
  SetLayer(Reference::LAYER_ENTITY());
  isCompleted = false;
  // A pooled bullet still holds the last flight's affects. They are dropped before the early
  // returns, so a launch without an affect leaves none, and FixedUpdate then does nothing.
  affect2.reset();
  affect.reset();
  targetMask = affectData ? affectData->targetMask() : 0;
  master = shooter;
  targetPosition = target;
  onComplete = std::move(done);
  if (!affectData) return;
  const TableActionData* row = affectData->TableActionData();
  // Without a row there is no projectile row to switch to, so the bullet shares the caller's
  // record instead of cloning it.
  if (!row) {
    affect = std::move(affectData);
    return;
  }
  if (!row->projectile_action_key2.empty()) {
    affect2 = affectData->Clone();
    affect2->actionKey = row->projectile_action_key2;
  }
  // A copy: the launching action keeps its own row and count.
  affect = affectData->Clone();
  affect->SetPosition(affectData->position());
  affect->actionKey = row->projectile_action_key;
}

void EntityBehaviour::OnComplete() {
  if (isCompleted) return;
  isCompleted = true;
  // Taken out before it is called, so the callback can store a new onComplete without destroying
  // the function that is running.
  Callback done = std::move(onComplete);
  onComplete = nullptr;
  if (done) done();
  ReturnToPool();
}

bool EntityBehaviour::OnHitOne(Collider2D* col) {
  if (!col || !affect) return false;
  // When the shooter is gone the bullet's own transform stands in, so a bullet already in flight
  // can still hit.
  Transform* shooter = master.Get();
  return Combat::AffectTo(shooter ? *shooter : transform(), col->gameObject().GetComponent<IDamageable>(), *affect);
}

void EntityBehaviour::ReturnToPool() {
  if (Pool* pool = PoolManager::BulletPool()) pool->Despawn(gameObject());
  if (gameObject().activeSelf()) gameObject().SetActive(false);
}

Vector2 Projectile::offset() const {
  if (_offset.x == 0 && _offset.y == 0) return _offset;
  float theta = transform().eulerAngles().z;
  if (theta == 0) return _offset;
  // The factor turns degrees into radians. The direction comes from the bullet's angle and the
  // length from _offset: (0.5, 0) at 90 degrees becomes (0, 0.5).
  float rad = theta * 0.017453292f;
  return Vector2{std::cos(rad), std::sin(rad)} * _offset.Magnitude();
}

void Projectile::Init(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) {
  EntityBehaviour::Init(std::move(affectData), shooter, target, std::move(done));
  ResetContact();
}

// Walls are added to the mask at once when the delay is zero, and by FixedUpdate after a longer
// one, so a bullet fired close to a wall can get clear of it. With contactCollidee off they are
// not added.
void Projectile::ResetContact() {
  contactMask = targetMask;
  elapsedTime = 0;
  wallDelayRunning_ = false;
  wallDelayTime_ = 0;
  if (!contactCollidee) return;
  if (std::fabs(contactCollideeDelay) < 1e-5f) contactMask |= Reference::MASK_WALL();
  else wallDelayRunning_ = true;
}

bool Projectile::WallsCount() const {
  int walls = Reference::MASK_WALL();
  // The wall mask may cover several layers, so all of its bits must be present, not just one.
  return (contactMask & walls) == walls;
}

void Projectile::Launch(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) {
  Init(std::move(affectData), shooter, target, std::move(done));
  elapsedTime = 0;
  Vector3 here = position();
  direction = battle::NormalizeXY(target - here);
  startPosition = {here.x, here.y, 0};
  // Ids left from the last flight would make a reused bullet pass through those targets.
  damagedTargets.clear();
  ActorManager::Instance().ProjectileList.emplace_back(this);
}

void Projectile::Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) {
  Launch(std::move(affectData), shooter, target, std::move(done));
}

void Projectile::OnMove() { elapsedTime += battle::DeltaTime(); }

void Projectile::OnComplete() {
  // The flag is only tested here. The base call sets it; setting it earlier would make the base
  // return before the callback and the pool.
  if (isCompleted) return;
  battle::ShowEffect(Effect_DeadProjectile, position());
  LeaveList();
  EntityBehaviour::OnComplete();
}

// References to bullets that no longer exist are swept out in the same pass.
void Projectile::LeaveList() {
  auto& list = ActorManager::Instance().ProjectileList;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Projectile>& p) { return !p || p == this; }),
             list.end());
}

void Projectile::FixedUpdate() {
  if (!affect) return;
  Ref<Projectile> self(this);
  OnMove();
  // The move can end the flight or destroy the bullet, so self is tested before any member is
  // read.
  if (!self || isCompleted || !gameObject().activeInHierarchy()) return;
  // The walls start to count once the bullet has flown its delay.
  if (wallDelayRunning_) {
    if (!isPause) wallDelayTime_ += battle::DeltaTime();
    if (wallDelayTime_ >= contactCollideeDelay) {
      contactMask |= Reference::MASK_WALL();
      wallDelayRunning_ = false;
    }
  }
}

void Projectile::OnDisable() { wallDelayRunning_ = false; }

bool Projectile::ContactOverlap() {
  Vector2 center = battle::XY(position()) + offset();
  // Taken out while the contacts run, so a contact that asks again gets its own.
  std::vector<Collider2D*> touching = std::move(touching_);
  Physics2D::Get().OverlapCircleAll(center, radius, contactMask, touching);
  bool hit = false;
  for (Collider2D* col : touching)
    if (OnContact(col)) {
      // One contact a step: the first collider that counts ends the search, and others under the
      // circle have to wait for a later step.
      hit = true;
      break;
    }
  touching_ = std::move(touching);
  return hit;
}

// Hit zones under one parent share its id, so a target with several zones is hit once, not once
// for each zone.
int Projectile::TargetId(const Collider2D& col) {
  Transform& t = col.transform();
  if (col.gameObject().CompareTag(Reference::TAG_DAMAGE_RECEIVER) && t.parent()) return t.parent()->GetInstanceID();
  return t.GetInstanceID();
}

bool Projectile::OnContact(Collider2D* col) {
  if (isCompleted) return true;
  if (!col || !col->isActiveAndEnabled()) return false;
  const TableActionData* row = affect ? affect->TableActionData() : nullptr;
  eTargetDetailType detail = row ? row->target_detail_type : eTargetDetailType::None;
  if (!Combat::CanCollider(detail, master.Get(), *col)) return false;
  int layer = col->gameObject().layer();
  // A side wall ends the flight without OnHitOne, for Multi bullets too. The true result still
  // lets OnContactAction create the action of a row that is not plain.
  if (layer == Reference::LAYER_WALLSIDE()) {
    OnComplete();
    return true;
  }
  if (!battle::InMask(targetMask, layer)) return false;
  int id = TargetId(*col);
  if (std::find(damagedTargets.begin(), damagedTargets.end(), id) != damagedTargets.end()) return false;
  OnHitOne(col);
  // The target is noted whether or not the hit was taken, so one that refuses it is not tried
  // again until the list is cleared.
  damagedTargets.push_back(id);
  return true;
}

// A plain row is a Melee row on a single target without an area, and needs a contact that
// succeeded. Other rows create their action at the bullet, and an empty contact counts as a
// landing for them; a plain row does nothing on a landing.
void Projectile::OnContactAction(const std::function<bool()>& contact) {
  if (!affect) return;
  const TableActionData* row = affect->TableActionData();
  bool plain = row && row->action_type == eActionType::Melee && row->hit_type == eHitType::Target &&
               row->area_type == eAreaType::None;
  if (plain) {
    // The contact itself did the damage.
    if (!contact || !contact()) return;
  } else {
    if (contact && !contact()) return;
    // Held locally, so the second action still belongs to this flight if the first one changes the
    // bullet's affect2.
    std::shared_ptr<AffectData> second = affect2;
    BaseAction::CreateAction(affect, transform(), targetPosition);
    if (second) BaseAction::CreateAction(second, transform(), targetPosition);
  }
  if (row && row->sound_play_type == eActionPlayType::Hit) battle::PlaySound(row->sound_effect_key);
  // A Multi bullet flies on after a contact, and its damagedTargets keep it from hitting the same
  // target on the next step.
  if (type == Type::Single) OnComplete();
}

// A bad value is reported but does not stop the reading, so one load can report several. The
// result is false after any of them.
bool Projectile::LoadFields(const Fields& fields) {
  // "type" names the component in a template, so the kind has its own key.
  std::string kind = fields.String("projectileType", type == Type::Multi ? "Multi" : "Single");
  if (kind == "Single") type = Type::Single;
  else if (kind == "Multi") type = Type::Multi;
  else fields.Error("projectileType", "must be \"Single\" or \"Multi\"");
  radius = fields.Float("radius", radius);
  _offset = fields.Vec2("offset", _offset);
  contactCollidee = fields.Bool("contactCollidee", contactCollidee);
  contactCollideeDelay = fields.Float("contactCollideeDelay", contactCollideeDelay);
  isPause = fields.Bool("isPause", isPause);
  if (radius < 0) fields.Error("radius", "must not be negative");
  if (contactCollideeDelay < 0) fields.Error("contactCollideeDelay", "must not be negative");
  return fields.ok();
}

namespace battle {

Projectile* SpawnProjectile(std::string_view name, Transform* parent, Vector3 position) {
  if (name.empty()) return nullptr;
  Pool* pool = PoolManager::BulletPool();
  Projectile* bullet = pool ? pool->Spawn<Projectile>(name, parent, position) : nullptr;
  if (!bullet)
    Log::WarnOnce("bullet template " + std::string(name),
                  "Projectile: the bullet pool has no bullet \"" + std::string(name) + "\"; nothing was launched");
  return bullet;
}

void ClearProjectiles() {
  // The flights are cut short without calling OnComplete here, so this function itself runs no
  // callbacks and shows no end effects.
  ActorManager::Instance().ProjectileList.clear();
  if (Pool* pool = PoolManager::BulletPool()) pool->DespawnAll();
}

}  // namespace battle
}  // namespace qm
