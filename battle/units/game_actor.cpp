/*
 * Carries hits, entry and exit between an actor, its model and its view. A hit passes the gate in
 * OnAffect, then OnAffectResult plays the effect and works out the damage, and OnDamage lowers the
 * model's health before it tells the view. A slung unit's collision comes in through OnSlideHit,
 * which creates an action of the shooter's. The model reads everything through its record and
 * falls back to empty or zero values without one. Damage receivers own no model or view and borrow
 * their owner's.
 */
#include "battle/units/game_actor.h"

#include <algorithm>
#include <cmath>

#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/affect_data.h"
#include "battle/units/battle_fx.h"
#include "battle/units/battle_sorting_layers.h"
#include "battle/units/game_unit.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "data/table_action.h"
#include "engine/assets/fields.h"

namespace qm {

// An inactive object is never alive; an active one without a model is.
bool GameActor::IsAlive() const {
  if (!Actor::IsAlive()) return false;
  GameActorModel* model = ActorModel();
  return !model || !model->IsDead();
}

bool GameActor::OnAffect(Transform&, AffectData& affect) {
  if (!affect.IsValid() || !ActorView()) return false;
  GameActorModel* model = ActorModel();
  const TableActionData* dead = model ? model->TableActionData_Dead() : nullptr;
  // A dead actor refuses every action but its own death action. An actor with no death action has
  // no such gate and still takes hits.
  if (dead && affect.actionKey != dead->Key && !IsAlive()) return false;
  OnAffectResult(affect);
  return true;
}

void GameActor::OnEnter(ActorData& data) {
  // The model goes first because the view reads it on entry, for instance its radius for the draw
  // order.
  if (GameActorModel* model = ActorModel()) model->OnEnter(data);
  if (GameActorView* view = ActorView())
    if (GameActorModel* model = ActorModel()) view->OnEnter(*model);
}

void GameActor::OnExit() {
  if (GameActorModel* model = ActorModel()) model->OnExit();
  if (GameActorView* view = ActorView()) view->OnExit();
  // An exit run while the pool takes the object back leaves the rest to it.
  if (poolTakingBack_) return;
  if (Pool* pool = PoolManager::ActorPool()) pool->Despawn(gameObject());
}

void GameActor::OnAffectResult(AffectData& affect) {
  GameActorView* view = ActorView();
  if (!view) return;
  // Played before the damage checks, so a hit that deals no damage still shows its effect.
  view->OnAffectHitFx(affect);
  const TableActionData* row = affect.TableActionData();
  if (!row || !row->IsTargetApplyType(eTargetApplyType::Attack) || affect.GetStat(affect.atkType) <= 0) return;
  GameActor* master = affect.master.Get();
  // Actors with the same tag do not damage each other, though OnAffect still reports the hit as
  // taken.
  if (master && master->gameObject().tag() == gameObject().tag()) return;
  float damage = affect.GetStat(affect.atkType);
  // This stat is a rate on the attack, not an amount: a rate of 1.5 with an attack of 40 deals 60.
  if (affect.atkType == eStatType::SpecialAtkDamageRate) damage *= affect.GetStat(eStatType::Atk);
  OnDamage(damage, eDamageFlags::Normal);
}

void GameActor::OnDamage(float atk, eDamageFlags flags) {
  if (GameActorModel* model = ActorModel()) model->OnDamage(atk);
  if (GameActorView* view = ActorView()) view->OnDamage(atk, flags);
}

// Runs on the actor that was struck; the shooter is the slung unit, and counts only while its
// sling is shot.
void GameActor::OnSlideHit(GameUnit& shooter, Vector3 direction) {
  GameUnitModel* shooterModel = shooter.UnitModel();
  SlingData* sling = shooterModel ? shooterModel->slingData.get() : nullptr;
  if (!sling || !sling->IsShot) return;
  if (GameActorView* view = ActorView()) view->OnSlideHit(shooter, position());
  const TableActionData* row = shooterModel->TableActionData_SlingAttack();
  int mask = battle::TargetMask(row, shooterModel->TeamType());
  // The row's targets and the shooter's team decide whom the slide can hurt. Others get the effect
  // above and a sound, but no action.
  if (!battle::InMask(mask, layer())) {
    battle::PlaySound("Sound_SFX_Action_9");
    return;
  }
  if (auto* character = dynamic_cast<UnitCharacter*>(this)) {
    GameUnitModel* model = character->UnitModel();
    // Two characters that are both in flight do not hurt each other.
    if (model && model->slingData && model->slingData->IsShot) return;
  }
  auto affect = std::make_shared<AffectData>(&shooter, row->Key, shooterModel->GetActorData()->Ability,
                                             eStatType::SlingAtk);
  GameUnitAction::CreateAction(shooter, affect, shooter.transform(), position());
  // Adds what the count holds once CreateAction returns; targets counted later are not included.
  sling->crashCount += affect->count;
}

void GameActor::SetSortLayer(std::string_view layerName) {
  if (GameActorView* view = ActorView()) view->SetSortLayer(layerName);
}

void GameActor::SetAddSortOrder(int order) {
  if (GameActorView* view = ActorView()) view->SetAddSortOrder(order);
}

void GameActor::SetFlip(Vector3 direction) {
  GameActorView* view = ActorView();
  GameActorModel* model = ActorModel();
  // A nearly vertical direction keeps the current facing, so the actor does not flicker between
  // sides.
  if (!view || !model || std::fabs(direction.x) < 0.1f) return;
  bool facing = direction.x > 0;
  if (facing == model->IsFlipX) return;
  model->IsFlipX = facing;
  view->ReflashFlip();
}

std::string GameActorModel::Guid() const {
  ActorData* data = GetActorData();
  return data ? data->Guid : std::string();
}

std::string GameActorModel::Key() const {
  ActorData* data = GetActorData();
  return data ? data->Key : std::string();
}

eTeamType GameActorModel::TeamType() const {
  ActorData* data = GetActorData();
  return data ? data->TeamType : eTeamType::None;
}

AbilityData* GameActorModel::Ability() const {
  ActorData* data = GetActorData();
  return data ? data->Ability.get() : nullptr;
}

// A missing record or ability reads as 0, so callers need no check of their own.
float GameActorModel::Stat(eStatType type) const {
  AbilityData* ability = Ability();
  return ability ? ability->GetStat(type) : 0.f;
}

const TableActionData* GameActorModel::GetTableActionData(eActionActuationType type) const {
  switch (type) {
    case eActionActuationType::Attack: return TableActionData_Normal();
    case eActionActuationType::SpecialAttack: return TableActionData_Special();
    case eActionActuationType::SlingAttack: return TableActionData_SlingAttack();
    case eActionActuationType::SlingStart: return TableActionData_SlingStart();
    case eActionActuationType::SlingEnd: return TableActionData_SlingEnd();
    case eActionActuationType::Dead: return TableActionData_Dead();
    case eActionActuationType::Hit: return TableActionData_Hit();
    case eActionActuationType::Kill: return TableActionData_Kill();
  }
  return nullptr;
}

float GameActorModel::AttackRange() const { return Stat(eStatType::AtkRange); }
float GameActorModel::Radius() const { return Stat(eStatType::Radius); }
float GameActorModel::HP() const { return Stat(eStatType::Hp); }

void GameActorModel::SetHP(float hp) {
  if (AbilityData* ability = Ability()) ability->SetStat(eStatType::Hp, hp, false);
}

float GameActorModel::HPMAX() const {
  AbilityData* ability = Ability();
  return ability ? ability->GetStatMax(eStatType::Hp) : 0.f;
}

bool GameActorModel::IsGhost() const { return Ability() && Stat(eStatType::Ghost) > 0; }
bool GameActorModel::IsInvincible() const { return Ability() && Stat(eStatType::Invincible) > 0; }

// Health stays between 0 and the maximum: 30 less a hit of 50 gives 0. The inner max keeps the
// upper bound from falling below the lower one, which std::clamp does not allow.
void GameActorModel::OnDamage(float atk) { SetHP(std::clamp(HP() - atk, 0.f, std::max(0.f, HPMAX()))); }

void GameActorView::Awake() { battle::InstallSortingLayers(); }

void GameActorView::OnEnter(GameActorModel& model) {
  // A wider actor starts with a lower order: radius 8 gives 170. A radius of 5 or less gives 200,
  // and 15 or more gives 100.
  OnSortOrder(int(std::clamp(250.f - 10.f * model.Radius(), 100.f, 200.f)));
}

void GameActorView::OnExit() {
  SetAddSortOrder(0);
  if (Pool* pool = PoolManager::ActorPool()) pool->Despawn(gameObject());
}

void GameActorView::OnSlideHit(GameUnit& shooter, Vector3 position) {
  GameUnitModel* shooterModel = shooter.UnitModel();
  bool piercing = shooterModel && dynamic_cast<SlingPenetrate*>(shooterModel->slingData.get());
  battle::ShowEffect(piercing ? Effect_SlingHit_Penetrate : Effect_SlingHit, position);
  // A special attack's animation is not interrupted by the knock-back, and actors whose model is
  // not a unit's, such as castles, do not play it.
  if (animationName != "SpecialAttack" && dynamic_cast<GameUnitModel*>(ActorModel())) SetAnimation("KnockBack");
}

// The first re-sort comes on the eleventh call with the default of 10, and then on every tenth,
// since the counter is raised right after its reset.
void GameActorView::StepSortOrder() {
  if (curSortOrderFrame >= maxSortOrderFrame) {
    float y = transform().position().y;
    // Height turns into order on a straight line: y of 12 gives 10, 0 gives 70 and -12 gives 130.
    OnSortOrder(int((1 + ((y + 12) / -24 + 1) * 12) * 10));
    curSortOrderFrame = 0;
  }
  ++curSortOrderFrame;
}

void GameActorView::SetAnimation(std::string_view name) {
  if (!HasAnimator()) return;
  animationName = std::string(name);
}

GameActorModel* GameActorDamageReceiver::ActorModel() const {
  GameActor* owner = Owner.Get();
  return owner ? owner->ActorModel() : nullptr;
}

GameActorView* GameActorDamageReceiver::ActorView() const {
  GameActor* owner = Owner.Get();
  return owner ? owner->ActorView() : nullptr;
}

bool GameActorDamageReceiver::OnAffect(Transform& shooter, AffectData& affect) {
  GameActor* owner = Owner.Get();
  // A zone without an owner refuses the hit.
  return owner && owner->OnAffect(shooter, affect);
}

int GameActorDamageReceiver::ID() const {
  GameActor* owner = Owner.Get();
  if (auto* damageable = owner ? dynamic_cast<IDamageable*>(owner) : nullptr) return damageable->ID();
  // Zones whose owner is gone or is not damageable all share this one ID, so a single offence
  // treats them as one target.
  return Reference::LAYER_MINE_BOSS();
}

bool GameActorDamageReceiver::LoadFields(const Fields&) {
  // The owner is the actor on the parent object.
  return true;
}

}  // namespace qm
