/*
 * Runs a monster from entry to death and decides when its arena special rate applies. On entry the
 * model finds its table row, on which the numbers, action rows and special interval all rest, and
 * the unit then joins the actor manager's list. Entry and death both send a monster count message,
 * which characters use to refresh their runes. The special rate is asked for on two paths, when
 * hit and when attacking, and the row's apply type lets at most one of them answer.
 */
#include "battle/units/unit_monster.h"

#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/battle_fx.h"
#include "battle/units/skill_actor.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "data/table_data.h"
#include "data/table_monster.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

namespace qm {
namespace {

const TableActionData* ActionRow(const TableMonsterData* row, const std::string TableMonsterData::*column) {
  if (!row || (row->*column).empty()) return nullptr;
  return TableData::GetTableActionData(row->*column);
}

}  // namespace

// Null when the record is of another kind, while GameUnitData below returns the record whatever
// its type.
qm::MonsterData* UnitMonsterModel::MonsterData() const { return dynamic_cast<qm::MonsterData*>(record.get()); }
UnitData* UnitMonsterModel::GameUnitData() const { return record.get(); }

std::string UnitMonsterModel::ResourceKey() const { return tableMonsterData_ ? tableMonsterData_->resource_key : ""; }
float UnitMonsterModel::ResourceScale() const { return tableMonsterData_ ? tableMonsterData_->resource_scale : 1; }
float UnitMonsterModel::HUDPointY() const { return tableMonsterData_ ? tableMonsterData_->hud_point_y : 1; }
Vector2 UnitMonsterModel::ShotPoint() const { return tableMonsterData_ ? tableMonsterData_->shot_point : Vector2{}; }
Vector2 UnitMonsterModel::HeadPoint() const { return tableMonsterData_ ? tableMonsterData_->head_point : Vector2{}; }
Vector2 UnitMonsterModel::FloorPoint() const { return tableMonsterData_ ? tableMonsterData_->floor_point : Vector2{}; }
bool UnitMonsterModel::IsSlingDustEffect() const { return tableMonsterData_ && tableMonsterData_->is_sling_dust_effect; }
eAttackMotionType UnitMonsterModel::AttackMotionType() const {
  return tableMonsterData_ ? tableMonsterData_->attack_motion_type : eAttackMotionType::None;
}

int UnitMonsterModel::AvoidancePriorlity() const {
  eMonsterType type = tableMonsterData_ ? tableMonsterData_->monster_type : eMonsterType::None;
  // Both rush kinds get 49; the others, and a monster without a row, get 50.
  return type == eMonsterType::Rush || type == eMonsterType::SpecialRush ? 49 : 50;
}

const TableActionData* UnitMonsterModel::TableActionData_Normal() const {
  // Kept once found, so that repeated reads skip the table lookup; OnEnter clears it for the next
  // key.
  if (!normalAction_) normalAction_ = ActionRow(tableMonsterData_, &TableMonsterData::action_key);
  return normalAction_;
}
const TableActionData* UnitMonsterModel::TableActionData_Special() const {
  return ActionRow(tableMonsterData_, &TableMonsterData::special_action_key);
}
const TableActionData* UnitMonsterModel::TableActionData_SlingEnd() const {
  return ActionRow(tableMonsterData_, &TableMonsterData::sling_end_action_key);
}
const TableActionData* UnitMonsterModel::TableActionData_SlingAttack() const {
  return ActionRow(tableMonsterData_, &TableMonsterData::sling_attack_action_key1);
}
const TableActionData* UnitMonsterModel::TableActionData_Dead() const {
  return ActionRow(tableMonsterData_, &TableMonsterData::dead_action_key);
}
const TableActionData* UnitMonsterModel::TableActionData_Kill() const {
  return ActionRow(tableMonsterData_, &TableMonsterData::kill_action_key);
}

// The team plays no part here: a monster is put on the enemy layer whatever side its record names.
int UnitMonsterModel::MyLayer() const { return Reference::LAYER_ENEMY(); }

void UnitMonsterModel::OnEnter(ActorData& data) {
  GameUnitModel::OnEnter(data);
  // Has to precede the steps below, since the special interval and the attack row are both read
  // from this row.
  tableMonsterData_ = TableData::GetTableMonsterData(Key());
  normalAction_ = nullptr;
  gameObject().SetLayer(MyLayer());
  ResetSpecialAttackInterval();
  if (TableActionData_Normal()) AttackIntervalTime = AttackSpeed();
}

void UnitMonsterModel::ResetSpecialAttackInterval() {
  SpecialIntervalTime = 0;
  float lo = tableMonsterData_ ? tableMonsterData_->GetValue(eStatType::SpecialAtkIntervalMin) : 0;
  float hi = tableMonsterData_ ? tableMonsterData_->GetValue(eStatType::SpecialAtkIntervalMax) : 0;
  // Draws a new wait between the row's two limits each time, so the specials do not come at a
  // fixed beat. Without a row both limits are 0. The draw uses the battle's random stream, so an
  // added or dropped call shifts the later draws of that stream.
  specialAttackInterval = Engine::Get().random(RandomStream::Battle).Range(lo, hi);
}

float UnitMonsterModel::GetArenaSpecialRate_Hit(AffectData& affect) const {
  if (!tableMonsterData_ || tableMonsterData_->special_apply_type != eArenaSpecialApplyType::Hit) return 0;
  return GetArenaSpecialRate(affect);
}

// Each set bit is a condition, and all of them must hold. A mask of 20 is 4 + 16: a melee unit
// dealing Atk damage gets the rate, while a ranged unit, or the same unit dealing SlingAtk damage,
// gets 0.
float UnitMonsterModel::GetArenaSpecialRate(AffectData& affect) const {
  int mask = tableMonsterData_ ? tableMonsterData_->arena_special_condition_mask : 0;
  // An empty mask means no special, not an unconditional one. It also covers the missing row,
  // which is why the last line can read the row untested.
  if (mask == 0) return 0;
  GameActor* master = affect.master.Get();
  auto* unit = dynamic_cast<GameUnit*>(master);
  eAttackMotionType motion = unit && unit->UnitModel() ? unit->UnitModel()->AttackMotionType() : eAttackMotionType::None;
  if ((mask & 1) && !unit) return 0;
  if ((mask & 2) && !dynamic_cast<SkillActor*>(master)) return 0;
  if ((mask & 4) && (!unit || motion != eAttackMotionType::Melee)) return 0;
  if ((mask & 8) && (!unit || motion != eAttackMotionType::Range)) return 0;
  if ((mask & 16) && affect.atkType != eStatType::Atk) return 0;
  if ((mask & 32) && affect.atkType != eStatType::SlingAtk) return 0;
  return tableMonsterData_->arena_special_rate;
}

float UnitMonsterModel::GetArenaSpecialRate_Attack(GameUnit* unit) const {
  if (!tableMonsterData_ || tableMonsterData_->special_apply_type != eArenaSpecialApplyType::Attack) return 0;
  int mask = tableMonsterData_->arena_special_condition_mask;
  if (mask == 0) return 0;
  if ((mask & 1) && !unit) return 0;
  if (mask & 64) {
    float radius = unit && unit->UnitModel() ? unit->UnitModel()->Radius() : 0;
    // The radius must be larger than the medium one; an equal radius gives 0, and a missing unit
    // counts as radius 0.
    if (radius <= battle::Define("DefineValue_RADIUS_MEDIUM")) return 0;
  }
  return tableMonsterData_->arena_special_rate;
}

UnitMonsterModel* UnitMonster::Model() const { return model_.Get(gameObject()); }

void UnitMonster::OnEnter(ActorData& data) {
  if (!view_) {
    if (Pool* pool = PoolManager::ActorPool()) view_ = pool->Spawn<UnitMonsterView>("MonsterView", &transform());
  }
  GameUnit::OnEnter(data);
  // Joins the list before the message goes out, so that receivers counting monsters include this
  // one.
  ActorManager::Instance().AddMonster(*this);
  ActorManager::SendEventMessageDontRemove("OnMonsterCountChange", nullptr);
}

void UnitMonster::OnExit() {
  if (!IsEntered()) return;
  GameUnit::OnExit();
  // Emptied so that the next entry spawns a view again.
  view_.Reset();
}

void UnitMonster::OnEnter_Sling() {
  UnitMonsterModel* model = Model();
  if (!model || model->slingData) return;
  const TableMonsterData* row = model->TableMonsterData();
  // Only Penetrate has a slide of its own here; the other sling types, and a missing row, use the
  // stopping one.
  if (row && row->sling_type == eSlingType::Penetrate) model->slingData = std::make_unique<SlingPenetrate_Monster>(*this);
  else model->slingData = std::make_unique<SlingStop_Monster>(*this);
}

void UnitMonster::OnDie() {
  // Keeps a second call during the death from repeating the sound and the message.
  if (IsDying()) return;
  GameUnit::OnDie();
  UnitMonsterModel* model = Model();
  if (model && model->TableMonsterData()) battle::PlaySound(model->TableMonsterData()->dead_sfx_key);
  ActorManager::SendEventMessageDontRemove("OnMonsterCountChange", nullptr);
}

void UnitMonster::ReflashTarget(eActionActuationType type) {
  GameUnit::ReflashTarget(type);
  if (Target) return;
  UnitMonsterModel* model = Model();
  GameActor* castle = ActorManager::Instance().CastleActor.Get();
  const TableActionData* row = model ? model->GetTableActionData(type) : nullptr;
  if (!castle || !castle->IsAlive() || !row) return;
  // The castle must be on a layer that this action may target, before a cast is spent on it.
  if (!battle::InMask(battle::TargetMask(row, model->TeamType()), castle->layer())) return;
  // Turns the layer number into a one-bit mask: layer 9 gives 512, so the cast meets only
  // colliders on the castle's layer.
  int mask = 1 << castle->layer();
  // Sweeps a circle of radius 1 straight down from the monster. The target is the actor on the
  // collider it meets, so a castle that is not below the monster leaves the target empty.
  RaycastHit2D hit = Physics2D::Get().CircleCast(battle::XY(position()), 1, {0, -1}, kUnlimited, mask);
  if (hit) Target = hit.collider->gameObject().GetComponent<GameActor>();
}

}  // namespace qm
