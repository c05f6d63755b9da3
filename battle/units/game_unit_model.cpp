/*
 * Keeps the battle state of a moving unit and runs actions on its behalf. Questions such as
 * whether the unit is afraid or paralysed are answered by searching the held status entries for a
 * task of that type, so storing or removing an entry changes the answer with no separate flag to
 * maintain. OnEnter resets the state for a new life, and OnExit calls Defect on the entries before
 * the base class exits. An action reaches its unit through a reference that may have gone null,
 * and reports its durability events to it.
 */
#include "battle/units/game_unit_model.h"

#include <algorithm>

#include "app/game_manager.h"
#include "battle/units/abnormal_tasks.h"
#include "battle/units/attack_motion.h"
#include "battle/units/game_unit.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_view.h"
#include "foundation/event_message.h"

namespace qm {

GameUnitModel::GameUnitModel() = default;
// Defined here because the header only forward-declares SlingData and AttackMotionData, and
// destroying a unique_ptr needs the full type.
GameUnitModel::~GameUnitModel() = default;

int GameUnitModel::Level() const {
  UnitData* data = GameUnitData();
  return data ? data->level : 0;
}

bool GameUnitModel::IsFacination() const { return IsAbnormalTask<AbnormalCrowdFacinationTask>(); }
bool GameUnitModel::IsFear() const { return IsAbnormalTask<AbnormalCrowdFearTask>(); }
bool GameUnitModel::IsParalysis() const { return IsAbnormalTask<AbnormalCrowdParalysisTask>(); }

bool GameUnitModel::IsInvincible() const {
  return GameActorModel::IsInvincible() || IsAbnormalTask<AbnormalCrowdInvincibleTask>();
}

// The base is the speed given to the slide, else the stat, else 15. With a deceleration time of
// 0.5 and 0.2 left, the curve is read at 0.6; before that last stretch it is read at 0. A
// deceleration time of 0 never reaches the division.
float GameUnitModel::SlingMoveSpeed() const {
  if (SlingMoveDuration <= 0) return 0;
  float base = slingMoveSpeed > 0 ? slingMoveSpeed : MaxSlingMoveSpeed() > 0 ? MaxSlingMoveSpeed() : 15.f;
  float d = battle::Define("DefineValue_SLING_SPEED_DECELERATION_TIME");
  float t = SlingMoveDuration >= d ? 0.f : 1 - SlingMoveDuration / d;
  // The registered manager only: a search of the scenes on every step of
  // every slide cost more than the rest of the slide.
  GameManager* manager = GameManager::Registered();
  float factor = manager && !manager->SlingCurve.empty() ? manager->SlingCurve.Evaluate(t) : 1.f;
  return base * factor;
}

void GameUnitModel::SetSlingMove(Vector3 direction, float duration, float speed) {
  // Stored reversed: the slide goes opposite to the direction passed in.
  SlingDirection = battle::NormalizeXY(direction) * -1.f;
  SlingMoveDuration = duration;
  slingMoveSpeed = speed;
}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
void GameUnitModel::OnAddHP(float hp) { SetHP(std::clamp(HP() + hp, 0.f, std::max(0.f, HPMAX()))); }

void GameUnitModel::OnLifeTime() {
  float life = LifeTime();
  // Each call takes an equal share: with HPMAX 200 and a life of 20, it takes 10. A life of zero
  // or less drains nothing and avoids the division.
  if (life > 0) SetHP(HP() - HPMAX() / life);
}

void GameUnitModel::OnDamage(float atk) { GameActorModel::OnDamage(atk); }

void GameUnitModel::OnEnter(ActorData& data) {
  GameActorModel::OnEnter(data);
  // A life starts with no status effects and no charmed or frightened units.
  AbnormalDic.clear();
  ClearTargetLists();
  AnimationTimeScale = 1;
  SlingMoveDuration = 0;
  isSplit = false;
  IsFlipX = false;
  isKnockBack = false;
  KnockbackDuration = 0;
  velocity = {};
  ResetAttackInterval();
}

void GameUnitModel::OnExit() {
  // Defect may look entries up: take the map first.
  std::vector<std::unique_ptr<AbnormalData>> entries;
  entries.swap(AbnormalDic);
  // The entries now live in a local list, so a Defect that calls RemoveAbnormal cannot disturb
  // this loop.
  for (auto& entry : entries) entry->Defect();
  ClearTargetLists();
  GameActorModel::OnExit();
}

void GameUnitModel::ClearTargetLists() {
  AbnormalCooperationTargetList.clear();
  AbnormalFacinationTargetList.clear();
  AbnormalFearTargetList.clear();
  AbnormalMirrorTargetList.clear();
}

// The model keeps ownership; the pointer is good only until the entry is removed.
AbnormalData* GameUnitModel::FindAbnormal(std::string_view key) const {
  for (const auto& entry : AbnormalDic)
    if (entry->Key == key) return entry.get();
  return nullptr;
}

void GameUnitModel::RemoveAbnormal(std::string_view key) {
  AbnormalDic.erase(std::remove_if(AbnormalDic.begin(), AbnormalDic.end(),
                                   [&](const std::unique_ptr<AbnormalData>& e) { return e->Key == key; }),
                    AbnormalDic.end());
}

std::shared_ptr<GameUnitAction> GameUnitAction::CreateAction(GameUnit& unit, std::shared_ptr<AffectData> affectData,
                                                             Transform& master, Vector3 targetPosition) {
  auto action = std::make_shared<GameUnitAction>();
  // Set before Register and OnAction, because the overrides below reach the view through it.
  action->unit = &unit;
  Register(action);
  if (affectData) affectData->SetPosition(master.position());
  action->OnAction(std::move(affectData), master, targetPosition);
  return action;
}

Vector2 GameUnitAction::ShotPoint() const {
  GameUnit* u = unit.Get();
  GameUnitView* view = u ? u->UnitView() : nullptr;
  return view ? view->ShotPoint() : Vector2{};
}

void GameUnitAction::OnActionFX(Transform&) {
  GameUnit* u = unit.Get();
  if (GameUnitView* view = u ? u->UnitView() : nullptr) view->OnActionFx(*this);
}

void GameUnitAction::OnDurability() {
  BaseAction::OnDurability();
  GameUnit* u = unit.Get();
  if (!u) return;
  MessageHandle msg = EventMessageManager::CreateMessage(
      "OnActionDurability", std::make_shared<EventParam<GameUnitAction*>>(this));
  u->OnActionEvent(*msg);
}

// With a unit present this only sends the event and leaves the stopping to the unit; with none
// left to answer, the action stops itself.
void GameUnitAction::OnStopAction() {
  GameUnit* u = unit.Get();
  if (!u) {
    OnStop();
    return;
  }
  MessageHandle msg = EventMessageManager::CreateMessage(
      "OnActionDurabilityStop", std::make_shared<EventParam<GameUnitAction*>>(this));
  u->OnActionEvent(*msg);
}

}  // namespace qm
