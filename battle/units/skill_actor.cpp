/*
 * Runs a skill card's stay on the field, from taking its record to leaving. The model caches
 * pointers into the record and its table row, and the actor reads its action rows through them. A
 * shot creates the normal action; if that announces a howitzer skill shell through OnEvent, the
 * card stays until something else calls OnExit, otherwise it leaves at once. Leaving is put off
 * while an action still running names this card as its master. Three flags shared by these methods
 * keep entry, shell flight and delayed leaving apart.
 */
#include "battle/units/skill_actor.h"

#include "app/pool_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/base_action.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_unit.h"
#include "battle/units/projectile_kinds.h"
#include "battle/units/skill_view.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/quest_checker.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/physics/physics_2d.h"
#include "foundation/event_message.h"

namespace qm {

PCStatus* SkillActorModel::PCStatus() const { return skillData_ ? skillData_->PCStatus.get() : nullptr; }

// An empty action key means the skill has no such action and gives null, which callers must check.
const TableActionData* SkillActorModel::TableActionData_Normal() const {
  if (!tableSkillData_ || tableSkillData_->action_key.empty()) return nullptr;
  return TableData::GetTableActionData(tableSkillData_->action_key);
}

const TableActionData* SkillActorModel::TableActionData_Kill() const {
  if (!tableSkillData_ || tableSkillData_->kill_action_key.empty()) return nullptr;
  return TableData::GetTableActionData(tableSkillData_->kill_action_key);
}

Vector2 SkillActorModel::FloorPoint() const { return tableSkillData_ ? tableSkillData_->floor_point : Vector2{}; }

// Data that isn't a SkillData leaves both pointers null, and the accessors then answer null or a
// zero vector.
void SkillActorModel::OnEnter(ActorData& data) {
  GameActorModel::OnEnter(data);
  skillData_ = dynamic_cast<qm::SkillData*>(&data);
  tableSkillData_ = skillData_ ? skillData_->TableSkillData() : nullptr;
}

// Only the cached pointers are dropped; the record itself stays owned by the model until the next
// one replaces it.
void SkillActorModel::OnExit() {
  GameActorModel::OnExit();
  skillData_ = nullptr;
  tableSkillData_ = nullptr;
}

SkillActorModel* SkillActor::Model() const { return gameObject().GetComponent<SkillActorModel>(); }
GameActorModel* SkillActor::ActorModel() const { return Model(); }
GameActorView* SkillActor::ActorView() const { return View(); }
SkillActorView* SkillActor::View() const { return view_.Get(); }

void SkillActor::EnterWith(std::unique_ptr<SkillData> record) {
  SkillActorModel* model = Model();
  if (!model || !record) return;
  // The record must move into the model before entering, because OnEnter keeps raw pointers to it.
  // Without a model or a record the card doesn't enter.
  model->record = std::move(record);
  OnEnter(*model->record);
}

void SkillActor::OnEnter(ActorData& data) {
  // The view is taken from the pool before the base entry runs, so ActorView() can already answer
  // there. A view still held is reused.
  if (!view_)
    if (Pool* pool = PoolManager::ActorPool()) view_ = pool->Spawn<SkillActorView>(ViewSpawnName, &transform());
  entered_ = true;
  shellLaunched_ = false;
  leaving_ = false;
  GameActor::OnEnter(data);
}

// May be called repeatedly: entered_ stops a second exit and leaving_ stops a second waiting task.
// Once no action holds the card, the task calls OnExit again, and this time it falls through to
// the real exit. An inactive object skips the wait.
void SkillActor::OnExit() {
  if (!entered_) return;
  // A card whose rain or aura still ticks stays, hidden, as the master its
  // actions read (its side, its stats, its position) until the last one ends.
  if (HoldsRunningActions() && gameObject().activeInHierarchy()) {
    if (leaving_) return;
    leaving_ = true;
    OnInactive();
    Ref<SkillActor> self(this);
    TaskOptions options;
    options.owner = &gameObject();
    options.tag = "SkillLeave";
    Engine::Get().tasks().StartLoop(
        [self]() -> Wait {
          SkillActor* card = self.Get();
          if (!card || !card->entered_) return Wait::Done();
          if (card->HoldsRunningActions()) return Wait::Frame();
          card->OnExit();
          return Wait::Done();
        },
        options);
    return;
  }
  // Cleared before the base exit so that a nested call returns at once; the view is released last,
  // so the base exit can still reach it.
  entered_ = false;
  leaving_ = false;
  GameActor::OnExit();
  view_.Reset();
}

// Matches on the master, so actions started by other actors don't hold this card back.
bool SkillActor::HoldsRunningActions() const {
  for (const auto& action : ActionManager::Instance().actionList)
    if (action && action->isRunning && action->affectData && action->affectData->master.Get() == this) return true;
  return false;
}

void SkillActor::OnOffence() {
  GameActor::OnOffence();
  OnExit();
}

void SkillActor::OnShot(Vector3 position) {
  SkillActorModel* model = Model();
  const TableActionData* row = model ? model->TableActionData_Normal() : nullptr;
  ActorData* data = model ? model->GetActorData() : nullptr;
  Ref<SkillActor> self(this);
  // Lowered before the action is created, because OnEvent raises it when a shell is announced
  // during CreateAction. The Ref and entered_ are checked afterwards since the action may already
  // have removed the card. A missing row or record also ends in OnExit.
  shellLaunched_ = false;
  if (row && data) {
    auto affect = std::make_shared<AffectData>(this, row->Key, data->Ability, eStatType::Atk);
    BaseAction::CreateAction(affect, transform(), position);
  }
  // The shell's landing takes the card off the field; without one nothing
  // else would, and the card would never return to its pool.
  if (self && entered_ && !shellLaunched_) OnExit();
}

// Only the view's object is switched off; the card's own object stays active, which the delayed
// exit relies on.
void SkillActor::OnInactive() {
  if (SkillActorView* view = View()) view->gameObject().SetActive(false);
}

void SkillActor::OnEvent(EventMessage& msg, bool isAutoRemove) {
  GameActor::OnEvent(msg, isAutoRemove);
  if (msg.Msg != "ShotProjectile") return;
  auto* param = dynamic_cast<const EventParam<Projectile*>*>(msg.InParams.get());
  // Only a howitzer skill shell counts; any other projectile leaves shellLaunched_ down, so OnShot
  // still takes the card off.
  auto* shell = param ? dynamic_cast<ProjectileHowitzerSkill*>(param->item1) : nullptr;
  if (!shell) return;
  shellLaunched_ = true;
  if (SkillActorView* view = View()) shell->SetSprite(view->CardSprite());
}

// Follows the normal row's projectile_action_key to the landing row. A radius stat of None falls
// back to AtkRange: AtkRange 2 and Radius 0.5 give 2.5. Without a landing row or stats the result
// is 0.
float SkillActor::PreviewRadius() const {
  SkillActorModel* model = Model();
  const TableActionData* normal = model ? model->TableActionData_Normal() : nullptr;
  const TableActionData* landing =
      normal && !normal->projectile_action_key.empty() ? TableData::GetTableActionData(normal->projectile_action_key)
                                                       : nullptr;
  AbilityData* stats = model ? model->Ability() : nullptr;
  if (!landing || !stats) return 0;
  eStatType radiusStat = landing->radius_stat_type == eStatType::None ? eStatType::AtkRange : landing->radius_stat_type;
  return stats->GetStat(radiusStat) + stats->GetStat(eStatType::Radius);
}

std::vector<Collider2D*> SkillActor::GetTargets(Vector3 position) const {
  SkillActorModel* model = Model();
  const TableActionData* normal = model ? model->TableActionData_Normal() : nullptr;
  const TableActionData* landing =
      normal && !normal->projectile_action_key.empty() ? TableData::GetTableActionData(normal->projectile_action_key)
                                                       : nullptr;
  if (!landing) return {};
  float radius = PreviewRadius();
  if (radius <= 0) return {};
  // The model can't be null here, since a landing row is only found through it.
  return Physics2D::Get().OverlapCircleAll(battle::XY(position), radius,
                                           battle::TargetMask(landing, model->TeamType()));
}

// The base call and the quest update may remove either actor, so both are held by Ref and checked
// again before use. The quest is credited even when the skill has no kill row; the kill action
// also needs the victim to be a GameUnit, and starts at its position.
void SkillActor::OnKill(GameActor& target) {
  Ref<SkillActor> self(this);
  Ref<GameActor> victim(&target);
  GameActor::OnKill(target);
  SkillActorModel* model = self ? Model() : nullptr;
  if (!model || !model->SkillData()) return;
  if (const TableCardData* card = model->SkillData()->TableCardData()) {
    QuestCheckEnemyKill checker;
    checker.gradeType = card->grade_type;
    checker.cardType = card->card_type;
    checker.cost = card->cost;
    checker.key = card->Key;
    checker.isSlingKill = false;
    Data::Game().AssignQuest(eQuestTimingType::EnemyKill, &checker, 1, 1);
  }
  if (!self) return;
  const TableActionData* kill = model->TableActionData_Kill();
  auto* unit = dynamic_cast<GameUnit*>(victim.Get());
  if (!kill || !unit) return;
  auto affect = std::make_shared<AffectData>(this, kill->Key, model->GetActorData()->Ability, eStatType::Atk);
  BaseAction::CreateAction(affect, transform(), unit->position());
}

}  // namespace qm
