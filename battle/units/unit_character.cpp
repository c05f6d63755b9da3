/*
 * Runs a card's unit from entry through launch and slide to death. The model reads its numbers
 * from the character row found on entry and its rune values from the card record, with neutral
 * defaults where either is absent. The unit spawns its view before the base entry, creates the
 * slide data that OnShot later marks as launched, and joins the actor lists at the shot.
 * Count-change messages sent at launch and death make the units that receive them work out their
 * count-based runes again. Overrides that go on after a base call which may end the unit check a
 * Ref to themselves first.
 */
#include "battle/units/unit_character.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "app/event_state_manager.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/battle_fx.h"
#include "battle/units/sling_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/quest_checker.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/physics/physics_2d.h"
#include "foundation/event_message.h"

namespace qm {
namespace {

// Picks the key column through a member pointer, so one helper serves the action getters below. A
// missing row or an empty key gives null, without a table lookup.
const TableActionData* ActionRow(const TableCharacterData* row, const std::string TableCharacterData::*column) {
  if (!row || (row->*column).empty()) return nullptr;
  return TableData::GetTableActionData(row->*column);
}

}  // namespace

qm::CharacterData* UnitCharacterModel::CharacterData() const {
  // The record class is final, so its exact type answers without a cast's
  // walk of the hierarchy (every stat read of a character comes here).
  static_assert(std::is_final_v<qm::CharacterData>);
  UnitData* data = record.get();
  // The null test has to come first: typeid on a dereferenced null pointer throws std::bad_typeid.
  // The exact type match makes the static_cast valid, and a record of another type gives null.
  return data && typeid(*data) == typeid(qm::CharacterData) ? static_cast<qm::CharacterData*>(data) : nullptr;
}

PCStatus* UnitCharacterModel::PCStatus() const {
  qm::CharacterData* data = CharacterData();
  return data ? data->PCStatus.get() : nullptr;
}

UnitData* UnitCharacterModel::GameUnitData() const { return CharacterData(); }

// Callers test the result with > 0, so a unit without a status behaves as one without the rune.
float UnitCharacterModel::Rune(std::string_view key) const {
  qm::PCStatus* status = PCStatus();
  return status ? status->GetArtifactValue(key) : 0;
}

std::string UnitCharacterModel::ResourceKey() const { return tableCharacterData_ ? tableCharacterData_->resource_key : ""; }
// Without a row the scale is 1, which leaves the size unchanged, where 0 would make the unit
// vanish.
float UnitCharacterModel::ResourceScale() const { return tableCharacterData_ ? tableCharacterData_->resource_scale : 1; }
float UnitCharacterModel::HUDPointY() const { return tableCharacterData_ ? tableCharacterData_->hud_point_y : 1; }
Vector2 UnitCharacterModel::ShotPoint() const { return tableCharacterData_ ? tableCharacterData_->shot_point : Vector2{}; }
Vector2 UnitCharacterModel::HeadPoint() const { return tableCharacterData_ ? tableCharacterData_->head_point : Vector2{}; }
Vector2 UnitCharacterModel::FloorPoint() const { return tableCharacterData_ ? tableCharacterData_->floor_point : Vector2{}; }
bool UnitCharacterModel::IsSlingDustEffect() const {
  return tableCharacterData_ && tableCharacterData_->is_sling_dust_effect;
}
eAttackMotionType UnitCharacterModel::AttackMotionType() const {
  return tableCharacterData_ ? tableCharacterData_->attack_motion_type : eAttackMotionType::None;
}

const TableActionData* UnitCharacterModel::TableActionData_Normal() const {
  // Only a found row is kept. While the result is null, each call looks again.
  if (!normalAction_) normalAction_ = ActionRow(tableCharacterData_, &TableCharacterData::attack_action_key);
  return normalAction_;
}
const TableActionData* UnitCharacterModel::TableActionData_SlingStart() const {
  return ActionRow(tableCharacterData_, &TableCharacterData::sling_enter_action_key);
}
const TableActionData* UnitCharacterModel::TableActionData_SlingEnd() const {
  return ActionRow(tableCharacterData_, &TableCharacterData::sling_end_action_key);
}
const TableActionData* UnitCharacterModel::TableActionData_SlingAttack() const {
  return ActionRow(tableCharacterData_, &TableCharacterData::sling_attack_action_key1);
}
const TableActionData* UnitCharacterModel::TableActionData_Dead() const {
  return ActionRow(tableCharacterData_, &TableCharacterData::dead_action_key);
}
const TableActionData* UnitCharacterModel::TableActionData_Kill() const {
  return ActionRow(tableCharacterData_, &TableCharacterData::kill_action_key);
}
const TableActionData* UnitCharacterModel::TableActionData_Hit() const {
  return ActionRow(tableCharacterData_, &TableCharacterData::hit_action_key);
}

int UnitCharacterModel::MyLayer() const {
  // Teams other than Enemy get the player's layer.
  return TeamType() == eTeamType::Enemy ? Reference::LAYER_ENEMY() : Reference::LAYER_MINE();
}

float UnitCharacterModel::EvasionRate() const { return Rune("Rune_CharacterEvasion"); }

void UnitCharacterModel::OnEnter(ActorData& data) {
  GameUnitModel::OnEnter(data);
  // The row must be found before the attack row, which is read from it. The cached attack row is
  // cleared in between, or a reused model would keep the one from its former key.
  tableCharacterData_ = TableData::GetTableCharacterData(Key());
  normalAction_ = nullptr;
  if (TableActionData_Normal()) AttackIntervalTime = AttackSpeed();
}

void UnitCharacterModel::OnDamage(float atk) {
  // The base call goes first so that the rune is judged on the health left after the damage;
  // healing and life time below keep the same order.
  GameUnitModel::OnDamage(atk);
  OnHPToBuff();
}

void UnitCharacterModel::OnAddHP(float hp) {
  GameUnitModel::OnAddHP(hp);
  OnHPToBuff();
}

void UnitCharacterModel::OnLifeTime() {
  GameUnitModel::OnLifeTime();
  OnHPToBuff();
}

void UnitCharacterModel::OnHPToBuff() {
  float value = Rune("Rune_CharacterHPToAtk");
  if (!(value > 0) || !Ability()) return;
  float max = HPMAX();
  // Exactly half counts as low: 50 of 100 gives the bonus, 51 does not. A maximum of 0 never
  // divides and counts as not low.
  bool low = max > 0 && HP() / max <= 0.5f;
  // Writing 0 under the same key takes the bonus back once the unit is healed above half.
  Ability()->SetStatBonusRate(eStatType::Atk, "Rune_CharacterHPToAtk", low ? value : 0);
}

UnitCharacterModel* UnitCharacter::Model() const { return model_.Get(gameObject()); }

void UnitCharacter::OnEnter(ActorData& data) {
  // A view still held is kept. Spawning comes before the base entry so that UnitView() can already
  // answer there; without a pool the view stays null, which is why its users test it.
  if (!view_) {
    if (Pool* pool = PoolManager::ActorPool()) view_ = pool->Spawn<UnitCharacterView>("CharacterView", &transform());
  }
  GameUnit::OnEnter(data);
}

void UnitCharacter::OnExit() {
  if (!IsEntered()) return;
  GameUnit::OnExit();
  // Dropped only after the base exit, which may still need the view. The empty reference makes the
  // next entry spawn one again.
  view_.Reset();
}

void UnitCharacter::OnEnter_Sling() {
  UnitCharacterModel* model = Model();
  // Slide data already present is kept, along with its launch flag and crash count.
  if (!model || model->slingData) return;
  const TableCharacterData* row = model->TableCharacterData();
  switch (row ? row->sling_type : eSlingType::None) {
    case eSlingType::Stop: model->slingData = std::make_unique<SlingStop>(*this); break;
    case eSlingType::Penetrate: model->slingData = std::make_unique<SlingPenetrate>(*this); break;
    case eSlingType::Kiting: model->slingData = std::make_unique<SlingKiting>(*this); break;
    // Also taken when there is no row, so a unit with a model always leaves here with slide data.
    default: model->slingData = std::make_unique<SlingNormal>(*this); break;
  }
}

void UnitCharacter::OnShot() {
  UnitCharacterModel* model = Model();
  if (!model) return;
  // Must be set before ShotAction below, which returns at once for a unit not marked as launched.
  if (model->slingData) model->slingData->IsShot = true;
  if (UnitCharacterView* view = View()) {
    view->OnGrayScale(false);
    view->OnFillAmount(1);
  }
  ActorManager& actors = ActorManager::Instance();
  // Listed before the count message goes out, so that the receivers count this unit too.
  actors.AddCharacter(model->TeamType(), *this);
  if (model->TableActionData_SlingStart()) ShotAction();
  ActorManager::SendEventMessage("OnCharacterCountChange", nullptr, true);
  GameData& game = Data::Game();
  if (game.DungeonType == eDungeonType::PvP)
    if (UnitCharacterView* view = View()) view->OnOutline(true);
  if (game.IsPlayPvPWowSound() && model->TeamType() == eTeamType::Mine) {
    const auto* mine = actors.GetMineCharacterDict(eTeamType::Mine);
    const auto* enemy = actors.GetEnemyCharacterDict(eTeamType::Mine);
    // The cheer needs at least three units on the player's side and none on the other: 3 against 0
    // plays it, 3 against 1 does not.
    if (mine && enemy && mine->size() >= 3 && enemy->empty()) {
      battle::PlaySound("Sound_SFX_Common_7");
      ++game.PvPWowSoundCount;
    }
  }
}

void UnitCharacter::ShotAction() {
  UnitCharacterModel* model = Model();
  // Tested again at each repeat, so this is also what ends the chain: once the launch flag is
  // cleared, the next due call returns without scheduling another.
  if (!model || !model->slingData || !model->slingData->IsShot) return;
  OnAction(eActionActuationType::SlingStart, *this, transform().position());
  float interval = model->Ability() ? model->Ability()->GetStat(eStatType::SlingTrailInterval) : 0;
  // With an interval of 0.2 the action runs at launch, then about 0.2 and 0.4 seconds later, and
  // so on. At 0 or less it runs once.
  if (interval > 0) {
    Ref<UnitCharacter> self(this);
    TaskOptions options;
    options.owner = &gameObject();
    options.tag = "SlingTrail";
    Engine::Get().tasks().After(interval, [self] {
      // The task holds a Ref, not a bare pointer, so a unit gone by then is skipped.
      if (UnitCharacter* unit = self.Get()) unit->ShotAction();
    }, options);
  }
}

void UnitCharacter::OnSlingEnd() {
  Ref<UnitCharacter> self(this);
  GameUnit::OnSlingEnd();
  // The base call may end the unit, so the model is fetched only if the unit is still there.
  UnitCharacterModel* model = self ? Model() : nullptr;
  if (!model) return;
  if (model->PCStatus() && model->PCStatus()->IsArtifactAbility("Rune_CharacterInvincible")) {
    OnAbnormal("Abnormal_30001", this, model->GetActorData()->Ability);
    battle::PlaySound("Sound_SFX_Action_59");
  }
  int hits = model->slingData ? model->slingData->crashCount : 0;
  if (hits > 0 && model->Ability()) {
    if (float v = model->Rune("Rune_CharacterSlingDamageCountToAtk"); v > 0) {
      // The bonus grows with the crashes of the slide: a rune value of 0.1 and 3 crashes give a
      // rate of 0.3.
      model->Ability()->SetStatBonusRate(eStatType::Atk, "Rune_CharacterSlingDamageCountToAtk", v * float(hits));
      if (View()) View()->OnAddRuneEffect("Rune_CharacterSlingDamageCountToAtk");
    }
    if (float v = model->Rune("Rune_CharacterSlingDamageCountToHP"); v > 0) {
      // Maximum and current health grow by the same factor, which keeps their ratio. With 0.1 and
      // 3 crashes the factor is 1.3, so 80 of 100 becomes 104 of 130.
      float f = 1 + v * float(hits);
      AbilityData& stats = *model->Ability();
      float max = f * stats.GetStatMax(eStatType::Hp);
      stats.SetStatMax(eStatType::Hp, max);
      stats.SetStat(eStatType::Hp, std::clamp(f * stats.GetStat(eStatType::Hp), 0.f, max), false);
      if (View()) View()->OnAddRuneEffect("Rune_CharacterSlingDamageCountToHP");
    }
  }
}

void UnitCharacter::OnEvasion() {
  GameUnit::OnEvasion();
  // The evasion rate comes from this rune alone, so the effect can be shown without asking for the
  // rune again.
  if (View()) View()->OnAddRuneEffect("Rune_CharacterEvasion");
  battle::PlaySound("Sound_SFX_Action_60");
}

void UnitCharacter::OnKill(GameActor& target) {
  Ref<UnitCharacter> self(this);
  GameUnit::OnKill(target);
  UnitCharacterModel* model = self ? Model() : nullptr;
  if (!model) return;
  // A killer that is no longer alive gets no health back. The amount is a share of its maximum:
  // 0.05 of 200 heals 10.
  if (float v = model->Rune("Rune_CharacterVampir"); v > 0 && IsAlive()) {
    OnAddHP(model->HPMAX() * v);
    if (View()) View()->OnAddRuneEffect("Rune_CharacterVampir");
  }
  // Read once and used three times below: for the mana event, the quest record and the cheer.
  bool sliding = model->slingData && model->slingData->IsShot;
  if (float v = model->Rune("Rune_SlingKillToMpRecovery"); v > 0 && sliding)
    EventStateManager::Send("OnManaPotionEffect", model->TeamType(), v, position());
  const TableCardData* card = model->CharacterData() ? model->CharacterData()->TableCardData() : nullptr;
  // Quests count only the player's units that have a card row and slide data; kills by the
  // opponent's units stop here.
  if (!card || !model->slingData || model->TeamType() != eTeamType::Mine) return;
  QuestCheckEnemyKill checker;
  checker.gradeType = card->grade_type;
  checker.cardType = card->card_type;
  checker.cost = card->cost;
  checker.key = card->Key;
  checker.isSlingKill = sliding;
  // The checker lives on this stack frame, so its pointer is good only until this method returns.
  Data::Game().AssignQuest(eQuestTimingType::EnemyKill, &checker, 1, 1);
  if (sliding && Data::Game().IsPlayPvPWowSound()) {
    battle::PlaySound("Sound_SFX_Common_7");
    ++Data::Game().PvPWowSoundCount;
  }
}

void UnitCharacter::OnDie() {
  // A second call while dying does nothing, so the sound and the count message are not repeated.
  if (IsDying()) return;
  GameUnit::OnDie();
  battle::PlaySound("Sound_SFX_Action_48");
  ActorManager::SendEventMessage("OnCharacterCountChange", nullptr, true);
}

void UnitCharacter::OnEvent(EventMessage& msg, bool isAutoRemove) {
  if (msg.Msg == "OnCharacterCountChange") {
    CheckCharacterCountWithRuneEffect();
    // In PvP the enemies are characters too, so a change in their number has to refresh both
    // runes.
    CheckEnemyCountWithRuneEffect();
  } else if (msg.Msg == "OnMonsterCountChange") {
    CheckEnemyCountWithRuneEffect();
  }
  GameUnit::OnEvent(msg, isAutoRemove);
}

void UnitCharacter::CheckCharacterCountWithRuneEffect() {
  UnitCharacterModel* model = Model();
  float v = model ? model->Rune("Rune_CharacterCountToAtkSpeed") : 0;
  if (!(v > 0) || !model->Ability()) return;
  const auto* own = ActorManager::Instance().GetMineCharacterDict(model->TeamType());
  // The own side needs three units or more. When it drops to two, the bonus is set to 0 and the
  // effect is removed.
  bool on = own && own->size() >= 3;
  model->Ability()->SetStatBonusRate(eStatType::Atk, "Rune_CharacterCountToAtkSpeed", on ? v : 0);
  if (UnitCharacterView* view = View()) {
    if (on) view->OnAddRuneEffect("Rune_CharacterCountToAtkSpeed");
    else view->OnRemoveRuneEffect("Rune_CharacterCountToAtkSpeed");
  }
}

void UnitCharacter::CheckEnemyCountWithRuneEffect() {
  UnitCharacterModel* model = Model();
  float v = model ? model->Rune("Rune_MonsterCountToAtk") : 0;
  if (!(v > 0) || !model->Ability()) return;
  ActorManager& actors = ActorManager::Instance();
  size_t n = 0;
  // What counts as an enemy depends on the mode: monsters in the arena, the other side's
  // characters in PvP. Other modes leave the count at 0, and so the rune off.
  if (Data::Game().DungeonType == eDungeonType::Arena) n = actors.MonsterDict.size();
  else if (Data::Game().DungeonType == eDungeonType::PvP) {
    const auto* enemy = actors.GetEnemyCharacterDict(model->TeamType());
    n = enemy ? enemy->size() : 0;
  }
  // Three enemies are the first number that switches it on.
  bool on = n > 2;
  model->Ability()->SetStatBonusRate(eStatType::Atk, "Rune_MonsterCountToAtk", on ? v : 0);
  if (UnitCharacterView* view = View()) {
    if (on) view->OnAddRuneEffect("Rune_MonsterCountToAtk");
    else view->OnRemoveRuneEffect("Rune_MonsterCountToAtk");
  }
}

void UnitCharacter::ReflashTarget(eActionActuationType type) {
  GameUnit::ReflashTarget(type);
  // The base's own choice wins; the opposing base is only a fallback.
  if (Target) return;
  UnitCharacterModel* model = Model();
  if (!model) return;
  GameActor* base = ActorManager::Instance().GetEnemyBossActor(model->TeamType());
  const TableActionData* row = model->GetTableActionData(type);
  // The fallback must be alive and on a layer that this action may target. Without an action row
  // the target stays empty.
  if (base && base->IsAlive() && row && battle::InMask(battle::TargetMask(row, model->TeamType()), base->layer()))
    Target = base;
}

}  // namespace qm
