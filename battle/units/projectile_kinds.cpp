/*
 * Gives each bullet kind its path, its moment of contact and its end. Every Shot calls Launch
 * first, because the path is worked out from the start, direction and affect stored there. On each
 * step OnMove first advances the clock through the base call; then, in an order that differs by
 * kind, it places the bullet, runs the contact or landing action and ends the flight when its time
 * is up. The laser and the chain segment do not fly: they sit on the target and draw a line to it.
 */
#include "battle/units/projectile_kinds.h"

#include <algorithm>
#include <cmath>

#include "app/laser_effect.h"
#include "app/lightning_effect.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/battle_fx.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_unit.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/option_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/enum_table.h"
#include "engine/input/haptics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_shading.h"

namespace qm {
namespace {

constexpr float kRadToDeg = 57.29578f;

// A missing field quietly keeps the fallback. A name that does not parse keeps it too, but is
// reported as an error.
Ease ReadEase(const Fields& fields, std::string_view name, Ease fallback) {
  if (!fields.Has(name)) return fallback;
  std::optional<Ease> ease = ParseEase(fields.String(name));
  if (!ease) {
    fields.Error(name, "is not an ease name");
    return fallback;
  }
  return *ease;
}

}  // namespace

// Straight

void ProjectileStraight::Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                              Callback done) {
  Launch(std::move(affectData), shooter, target, std::move(done));
  // The angle is measured from the x axis, so an unturned picture is taken to point right: a
  // direction of (0, 1) turns it by 90 degrees. Projectile::offset reads the same angle.
  float angle = isFowardRotate ? std::atan2(direction.y, direction.x) * kRadToDeg : 0;
  transform().SetEulerAngles({0, 0, angle});
}

void ProjectileStraight::OnMove() {
  Projectile::OnMove();
  // Time is checked before the move, so the step that runs out of it neither moves the bullet nor
  // touches anything.
  if (elapsedTime > duration) {
    OnComplete();
    return;
  }
  SetPosition(position() + direction * (velocity * battle::DeltaTime()));
  ContactActionOverlap();
}

bool ProjectileStraight::LoadFields(const Fields& fields) {
  Projectile::LoadFields(fields);
  velocity = fields.Float("velocity", velocity);
  duration = fields.Float("duration", duration);
  isFowardRotate = fields.Bool("isFowardRotate", isFowardRotate);
  return fields.ok();
}

// Boomerang

void ProjectileBoomerang::Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                               Callback done) {
  Launch(std::move(affectData), shooter, target, std::move(done));
  isDestination = false;
  // The target gives only the direction. With an attack range of 3 and 1 from the second stat, the
  // turning point lies 4 units from the start, even if the target is nearer.
  distance = affect ? affect->GetStat(eStatType::AtkRange) + affect->GetStat(distanceStatType) : 0;
  destPosition = battle::XY(startPosition + direction * distance);
}

void ProjectileBoomerang::OnMove() {
  Projectile::OnMove();
  if (elapsedTime > duration) {
    OnComplete();
    return;
  }
  // The duration covers both ways, and each half is stretched to 0..1 for its ease. With 2 s, the
  // push ease gets 0.5 at 0.5 s and the pull ease gets 0.5 at 1.5 s. The way back leads to the
  // launch point, not to where the shooter is by then.
  float t = elapsedTime / duration;
  Vector2 start = battle::XY(startPosition);
  Vector2 at;
  if (t < 0.5f) {
    at = start + (destPosition - start) * EvaluateEase(pushEaseType, 2 * t);
  } else {
    // Targets hit on the way out can be hit again on the way back.
    if (!isDestination) {
      isDestination = true;
      ClearDamagedTarget();
    }
    at = destPosition + (start - destPosition) * EvaluateEase(pullEaseType, 2 * t - 1);
  }
  SetPosition(battle::XY0(at));
  ContactActionOverlap();
}

bool ProjectileBoomerang::LoadFields(const Fields& fields) {
  Projectile::LoadFields(fields);
  if (fields.Has("distanceStatType")) {
    std::optional<int> stat = ParseEnumMemberValue(EnumTableOf<eStatType>(), fields.String("distanceStatType"));
    if (stat) distanceStatType = eStatType(*stat);
    else fields.Error("distanceStatType", "is not a stat name");
  }
  pushEaseType = ReadEase(fields, "pushEaseType", pushEaseType);
  pullEaseType = ReadEase(fields, "pullEaseType", pullEaseType);
  duration = fields.Float("duration", duration);
  return fields.ok();
}

// Howitzer

void ProjectileHowitzer::Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                              Callback done) {
  Launch(std::move(affectData), shooter, target, std::move(done));
  float d = Vector3::Distance(startPosition, targetPosition);
  // Time and height grow with the distance up to a cap. At 1 unit the base time is 0.5 s and the
  // height 0.25; the time stops at 1 s from 2 units, the height at 2 from 8 units. addDuration is
  // a share of the time: 0.5 turns 1 s into 1.5 s.
  float m = std::min(0.5f * d, 1.f);
  duration = m * (1 + addDuration);
  height = std::min(0.25f * d, 2.f);
}

void ProjectileHowitzer::OnMove() {
  Projectile::OnMove();
  // A shell aimed at its own spot has no flight: it lands at once.
  float t = duration > 0 ? elapsedTime / duration : 1.f;
  Vector3 d = targetPosition - startPosition;
  Vector3 back{0, 0, -1};
  Vector3 p0 = startPosition, p1 = startPosition + d * 0.5f + back * height,
          p2 = startPosition + d * 0.7f + back * height, p3 = targetPosition;
  // A cubic Bezier curve whose two middle points are raised along negative z. At t = 0.5 the
  // weights are 1/8, 3/8, 3/8 and 1/8, so between ends at z 0 the shell reaches three quarters of
  // height.
  float u = 1 - t;
  Vector3 at = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
  SetPosition(at);
  // The shell grows as it rises: scale 1 at z 0, and 2.5 at the middle of a flight with height 2,
  // where z is -1.5.
  float scale = std::fabs(at.z - 1);
  transform().SetLocalScale({scale, scale, scale});
  if (elapsedTime > duration) {
    // The action must come before OnComplete, which gives the bullet back. For a Single bullet it
    // may already have completed the flight, and the second call then returns at once.
    OnContactAction();
    OnComplete();
  }
}

bool ProjectileHowitzer::LoadFields(const Fields& fields) {
  Projectile::LoadFields(fields);
  addDuration = fields.Float("addDuration", addDuration);
  return fields.ok();
}

SpriteRenderer* ProjectileHowitzerSkill::spriteRendere() const {
  if (SpriteRenderer* own = gameObject().GetComponent<SpriteRenderer>()) return own;
  return gameObject().GetComponentInChildren<SpriteRenderer>(true);
}

void ProjectileHowitzerSkill::SetSprite(const Sprite* sprite) {
  SpriteRenderer* renderer = spriteRendere();
  if (!renderer) return;
  // A null sprite keeps the picture already there, and the outline is still set below.
  if (sprite) renderer->SetSprite(sprite);
  // The block is read before it is changed, so properties set elsewhere survive when it is written
  // back.
  renderer->GetPropertyBlock(materialPropertyBlock);
  if (const Sprite* shown = renderer->sprite()) materialPropertyBlock.SetTexture(shader::kMainTex, shown->texture);
  if (Data::Game().DungeonType == eDungeonType::PvP) {
    renderer->material().EnableKeyword(shader::kOutlineOn);
    GameActor* owner = affect ? affect->master.Get() : nullptr;
    GameActorModel* model = owner ? owner->ActorModel() : nullptr;
    bool enemy = model && model->TeamType() == eTeamType::Enemy;
    // When the owner or its model is gone, the shell gets the player's own colour.
    materialPropertyBlock.SetColor(shader::kOutlineColor, enemy ? Reference::EnemyColorHP : Reference::MineColorHP);
  } else {
    // The keyword has to be switched off as well, since a reused bullet may still have it on from
    // a PvP battle.
    renderer->material().DisableKeyword(shader::kOutlineOn);
  }
  renderer->SetPropertyBlock(materialPropertyBlock);
}

void ProjectileHowitzerSkill::OnComplete() {
  if (isCompleted) return;
  // Kept before the base call, which runs the callback and returns the bullet, after which its
  // affect may belong to another flight.
  Ref<GameActor> card = affect ? affect->master : Ref<GameActor>();
  Projectile::OnComplete();
  if (Data::Option().isVibration) Engine::Get().Service<Haptics>().PlaySoftImpact();
  // The card has landed: it leaves the field.
  if (GameActor* owner = card.Get()) owner->OnExit();
}

// Laser

LaserEffect* ProjectileLaser::effect() const { return gameObject().GetComponentInChildren<LaserEffect>(true); }

// Refuses only the unit that is firing this laser. OnComplete resets unit, which lifts the
// refusal.
bool ProjectileLaser::CanSpawn(GameActor& actor) { return unit.Get() != &actor; }

void ProjectileLaser::Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                           Callback done) {
  Launch(std::move(affectData), shooter, target, std::move(done));
  unit = shooter ? shooter->gameObject().GetComponent<GameUnit>() : nullptr;
  // The timer starts full, so the first step that finds the target in reach hits at once instead
  // of waiting for an interval.
  attackDelay = curAttackTime = affect ? affect->GetStat(eStatType::AtkSpeed) : 0;
  if (LaserEffect* line = effect()) line->Init();
}

void ProjectileLaser::OnMove() {
  Projectile::OnMove();
  GameUnit* shooter = unit.Get();
  GameUnitModel* model = shooter ? shooter->UnitModel() : nullptr;
  // The beam follows the shooter's current target, not the one given at launch, so it moves over
  // when the unit picks another.
  GameActor* target = shooter ? shooter->Target.Get() : nullptr;
  if (elapsedTime > duration || !model || !target || !target->IsAlive() || !shooter->IsAlive() ||
      model->IsKnockBack()) {
    OnComplete();
    return;
  }
  float reach = Vector2::Distance(battle::XY(shooter->position()), battle::XY(target->position()));
  if (reach > model->AttackRange() || model->IsFacination() || model->IsFear() || model->IsParalysis()) {
    OnComplete();
    return;
  }
  targetPosition = target->position();
  SetPosition(targetPosition);
  if (LaserEffect* line = effect()) {
    Transform* from = master.Get();
    line->OnDraw(battle::XY(from ? from->position() : shooter->position()), battle::XY(targetPosition));
  }
  model->ResetAttackInterval();
  // Read again on each step, so a change of the stat counts during the beam. FixedUpdate makes no
  // move without an affect, so it is used unchecked here.
  attackDelay = affect->GetStat(eStatType::AtkSpeed);
  if (curAttackTime < attackDelay) {
    curAttackTime += battle::DeltaTime();
    return;
  }
  Ref<ProjectileLaser> self(this);
  // The beam hits the same target at every interval, so its id must be forgotten first or
  // OnContact would turn it away.
  ClearDamagedTarget();
  ContactActionOverlap();
  if (!self || isCompleted) return;
  // The bonus grows after the contact, so the first hit is made without it.
  Ramp();
  curAttackTime = 0;
}

void ProjectileLaser::Ramp() {
  AbilityData* stats = affect ? affect->ability.get() : nullptr;
  if (!stats) return;
  float r = affect->GetStat(eStatType::DamageIncreaseRatePerSec);
  if (!(r > 0)) return;
  float b = stats->GetStatBonusRate(eStatType::Atk, BonusStatKey);
  // Six ramps at most: the bonus stops at (1 + r)^6 - 1.
  double steps = b > 0 ? std::log(1.0 + b) / std::log(1.0 + r) : 0;
  if (std::trunc(steps + 1e-4) <= 5) stats->AddPowStatBonusRate(eStatType::Atk, BonusStatKey, r);
}

void ProjectileLaser::OnComplete() {
  if (isCompleted) return;
  Projectile::OnComplete();
  // The ramped bonus is taken back to zero, so it does not outlast the beam in these stats.
  if (affect && affect->ability) affect->ability->SetStatBonusRate(eStatType::Atk, BonusStatKey, 0);
  if (GameUnit* shooter = unit.Get())
    if (GameUnitModel* model = shooter->UnitModel()) model->ResetAttackInterval();
  unit.Reset();
  if (LaserEffect* line = effect()) line->OnExit();
}

bool ProjectileLaser::LoadFields(const Fields& fields) {
  Projectile::LoadFields(fields);
  duration = fields.Float("duration", duration);
  return fields.ok();
}

// Chain lightning segment

LightningEffect* ProjectileChainLightning::effect() const {
  return gameObject().GetComponentInChildren<LightningEffect>(true);
}

void ProjectileChainLightning::Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target,
                                    Callback done) {
  Launch(std::move(affectData), shooter, target, std::move(done));
  if (LightningEffect* bolt = effect()) bolt->Init();
  // Launch has stored the start by now, so the bullet can wait at the target while the bolt is
  // still drawn from where it began.
  SetPosition(targetPosition);
  battle::ShowEffect(Effect_ElectricHit, targetPosition);
}

void ProjectileChainLightning::OnMove() {
  Projectile::OnMove();
  if (LightningEffect* bolt = effect()) bolt->OnDraw(battle::XY(startPosition), battle::XY(targetPosition));
  // The bolt is drawn for the whole duration before its single contact. The target position stays
  // that of the launch, so a target that has left the circle is missed, and the segment ends
  // either way.
  if (isCompleted || elapsedTime <= duration) return;
  SetPosition(targetPosition);
  ContactActionOverlap();
  OnComplete();
}

// Repeats the base's steps instead of calling it, because the base would return the segment at
// once and the bolt would vanish. The callback still runs now, not after the delay.
void ProjectileChainLightning::OnComplete() {
  if (isCompleted) return;
  isCompleted = true;
  LeaveList();
  Callback done = std::move(onComplete);
  onComplete = nullptr;
  if (done) done();
  // The bolt stays drawn a moment before the segment goes back.
  if (Pool* pool = PoolManager::BulletPool(); pool && pool->IsSpawned(*this)) {
    pool->Despawn(*this, completeDelay);
    return;
  }
  // No pool holds this segment, so it is hidden by a task instead. The task tests the reference
  // because the segment may be gone when the delay ends.
  Ref<ProjectileChainLightning> self(this);
  Engine::Get().tasks().After(completeDelay, [self] {
    if (ProjectileChainLightning* segment = self.Get()) segment->gameObject().SetActive(false);
  });
}

bool ProjectileChainLightning::LoadFields(const Fields& fields) {
  Projectile::LoadFields(fields);
  duration = fields.Float("duration", duration);
  completeDelay = fields.Float("completeDelay", completeDelay);
  return fields.ok();
}

}  // namespace qm
