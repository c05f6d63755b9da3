/*
 * Carries a battle unit through one life: entering with a fresh record, acting, sliding, being
 * hit, choosing targets, dying and leaving. OnEnter() rebuilds the parts bound to a life and
 * OnExit() takes them down, with entered_ and dying_ keeping each end from running twice. Messages
 * arrive in OnEvent(), which first updates the durable actions and then calls the matching
 * handler. The handlers mostly end in OnAction(), which turns a table row into an AffectData and a
 * GameUnitAction. Model, view, agent and collider may each be null, so they are tested before use.
 */
#include "battle/units/game_unit.h"

#include <algorithm>
#include <cmath>

#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/attack_motion.h"
#include "battle/units/battle_fx.h"
#include "battle/units/combat.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_view.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_action.h"
#include "engine/assets/fields.h"
#include "engine/behaviour/behaviour_graph.h"
#include "engine/core/check.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "foundation/event_message.h"
#include "foundation/ui_hub_link.h"

namespace qm {



NavAgent2D* GameUnit::AIPath() const { return agent_.Get(gameObject()); }
Collider2D* GameUnit::Collider() const { return collider_.Get(gameObject()); }
GameActorModel* GameUnit::ActorModel() const { return UnitModel(); }
GameActorView* GameUnit::ActorView() const { return UnitView(); }

// While the navigation agent is live its own position counts, not the transform's, and z is 0.
// Without one the base class answers.
Vector3 GameUnit::position() const {
  NavAgent2D* agent = AIPath();
  if (agent && agent->agent()) return battle::XY0(agent->truePosition());
  return Actor::position();
}

void GameUnit::SetPosition(Vector3 p) {
  // A NaN or infinite coordinate is dropped here, before it can reach the agent or the transform.
  // The z of p is not tested because neither path below uses it.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  NavAgent2D* agent = AIPath();
  if (agent && agent->agent()) {
    // A live agent has to be warped, since position() reads the agent and would not follow a
    // change made to the transform alone.
    agent->Warp({p.x, p.y});
    return;
  }
  Actor::SetPosition({p.x, p.y, transform().position().z});
}

// Derived from position(), so it follows the agent as well. A unit without a parent has equal
// local and world positions.
Vector3 GameUnit::localPosition() const {
  Transform* parent = transform().parent();
  Vector3 p = position();
  return parent ? parent->InverseTransformPoint(p) : p;
}

void GameUnit::SetLocalPosition(Vector3 p) {
  Transform* parent = transform().parent();
  SetPosition(parent ? parent->TransformPoint(p) : p);
}

Vector3 GameUnit::Velocity() const {
  GameUnitModel* model = UnitModel();
  return model ? model->velocity : Vector3{};
}

void GameUnit::SetVelocity(Vector3 v) {
  if (GameUnitModel* model = UnitModel()) model->velocity = v;
}

bool GameUnit::LoadFields(const Fields& fields) {
  graphName_ = fields.String("graph", graphName_);
  return true;
}

void GameUnit::Awake() { SetType(); }

void GameUnit::OnEnable() {
  // A unit that is shown again in the middle of its life rightly holds a slide, actions or timers;
  // only one outside a life must come back empty.
  if (entered_) return;
  std::string left = LeftoverOfEarlierLife();
  QM_ASSERT(left.empty(), "a pooled unit came back holding " + left + " of its earlier life");
}

void GameUnit::OnDisable() {
  // Only the object's own deactivation (a pool taking it back) or its end; a
  // parent hidden for a while (a sling slot between cards) leaves it be.
  if (!entered_ || (gameObject().activeSelf() && !gameObject().IsDestroying())) return;
  // Raised just for the length of the exit. Should OnExit() itself deactivate the object, this
  // method is entered again but returns above, because entered_ is already false.
  poolTakingBack_ = true;
  OnExit();
  poolTakingBack_ = false;
}

std::string GameUnit::LeftoverOfEarlierLife() const {
  std::string left;
  // Joins the parts with commas: a slide and a running timer give "a slide, status timers".
  auto add = [&left](const char* part) { left += (left.empty() ? "" : ", ") + std::string(part); };
  if (GameUnitModel* model = UnitModel()) {
    if (model->slingData) add("a slide");
    if (model->attackMotionData) add("an attack motion");
    if (!model->AbnormalDic.empty()) add("status effects");
  }
  if (!actionList.empty()) add("durable actions");
  if (!AbnormalRoutineDic.empty()) add("status timers");
  if (graph_ && graph_->IsRunning()) add("a running graph");
  return left;
}



void GameUnit::EnterWith(std::unique_ptr<UnitData> record) {
  GameUnitModel* model = UnitModel();
  if (!model || !record) return;
  // The model takes ownership first, so the reference handed to OnEnter() points at the record it
  // keeps. A null record starts no life.
  model->record = std::move(record);
  OnEnter(*model->record);
}

// The old behaviour stops before anything is reset, and the graph is made last, once the agent,
// actions and slide are set up for this life.
void GameUnit::OnEnter(ActorData& data) {
  OnStopBehaviour();
  entered_ = true;
  dying_ = false;
  Target.Reset();
  GameActor::OnEnter(data);
  GameUnitModel* model = UnitModel();
  if (GameUnitView* view = UnitView()) view->OnEnter(*this);
  if (Collider2D* collider = Collider()) collider->SetEnabled(true);
  if (NavAgent2D* agent = AIPath()) {
    agent->SetEnabled(true);
    agent->OnEnter();
    if (model) agent->SetRadius(model->Radius());
    agent->SetAreaMask(NavMeshAreaFlag::Walkable | NavMeshAreaFlag::Jump | NavMeshAreaFlag::Ready);
  }
  if (model) gameObject().SetTag(model->Key());
  transform().SetLocalRotation(Quaternion::Identity());
  if (model) {
    // A circle takes the radius as it is; a box becomes twice as wide as high, so a radius of 0.5
    // gives 1 by 0.5.
    if (auto* circle = dynamic_cast<CircleCollider2D*>(Collider())) circle->SetRadius(model->Radius());
    else if (auto* box = dynamic_cast<BoxCollider2D*>(Collider())) box->SetSize({2 * model->Radius(), model->Radius()});
  }
  OnEnter_Abnormal();
  OnEnter_Action();
  // Every life slides with a slide of its own, bound to this life.
  if (model) model->slingData.reset();
  // Does nothing in this class; a subclass that overrides it starts from an empty slingData.
  OnEnter_Sling();
  if (NavAgent2D* agent = AIPath())
    if (model) agent->SetAvoidancePriority(model->AvoidancePriorlity());
  MakeGraph();
}

void GameUnit::OnExit() {
  // Once per entry: a unit cleared while its death fade runs leaves only once.
  if (!entered_) return;
  // Cleared before the teardown, so a call that comes back here from one of the steps below
  // returns at once.
  entered_ = false;
  OnStopBehaviour();
  if (NavAgent2D* agent = AIPath()) {
    agent->SetEnabled(false);
    agent->SetAreaMask(NavMeshAreaFlag::Walkable | NavMeshAreaFlag::Jump | NavMeshAreaFlag::Ready);
  }
  OnExit_Abnormal();
  OnExit_Action();
  OnExit_Sling();
  if (NavAgent2D* agent = AIPath()) agent->OnExit();
  Target.Reset();
  GameActor::OnExit();
}

// An earlier life's timers, had any outlived it, stop as at an exit.
void GameUnit::OnEnter_Abnormal() { OnExit_Abnormal(); }

void GameUnit::OnExit_Abnormal() {
  TaskScheduler& tasks = Engine::Get().tasks();
  // Stop the tasks before dropping the handles; once the map is cleared, nothing here could reach
  // a timer that still runs.
  for (auto& [key, handle] : AbnormalRoutineDic) tasks.Stop(handle);
  AbnormalRoutineDic.clear();
}

void GameUnit::OnEnter_Action() {
  // Durable actions of an earlier life stop; this life's motion is made anew,
  // bound to this life (an old one's unit reads as gone).
  StopDurableActions();
  GameUnitModel* model = UnitModel();
  if (!model) return;
  model->attackMotionData.reset();
  // A type without a case leaves attackMotionData null, which is why its users test it first.
  switch (model->AttackMotionType()) {
    case eAttackMotionType::Melee: model->attackMotionData = std::make_unique<AttackMotionMeleeData>(*this); break;
    case eAttackMotionType::Range:
    case eAttackMotionType::Place: model->attackMotionData = std::make_unique<AttackMotionNormalData>(*this); break;
    case eAttackMotionType::Jump: model->attackMotionData = std::make_unique<AttackMotionJumpData>(*this); break;
    default: break;
  }
}

void GameUnit::OnExit_Action() {
  if (GameUnitModel* model = UnitModel()) {
    // The motion gets its OnExit() while the model still holds it, and is destroyed after that.
    if (model->attackMotionData) model->attackMotionData->OnExit();
    model->attackMotionData.reset();
  }
  StopDurableActions();
}

void GameUnit::StopDurableActions() {
  std::vector<std::shared_ptr<GameUnitAction>> list;
  // The list is emptied before the first OnStop(), so an action that adds to or removes from
  // actionList while stopping cannot upset this loop. The local list keeps the actions alive until
  // it ends.
  list.swap(actionList);
  for (auto& action : list)
    if (action) action->OnStop();
}

void GameUnit::OnExit_Sling() {
  GameUnitModel* model = UnitModel();
  if (!model || !model->slingData) return;
  // OnEnd() runs while the slide is still in the model; resetting first would destroy it without
  // its ending.
  model->slingData->OnEnd();
  model->slingData.reset();
}

// The slide lasts a quarter second plus the pull's length divided by the speed. The direction is
// passed on with its length, and the last argument, the speed, is 0.
void GameUnit::SetSlingVelocity(Vector3 direction) {
  GameUnitModel* model = UnitModel();
  if (!model) return;
  float D = model->MaxSlingMoveDuration();
  float S = model->MaxSlingMoveSpeed();
  float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  float duration;
  if (D > 0 && S > 0) {
    // D cancels out: with D = 2, S = 10 and a length of 5 this is 0.25 + 5 / 20 * 2 = 0.75 s, the
    // same as 0.25 + 5 / 10.
    duration = 0.25f + length / (D * S) * D;
  } else {
    // Rows without slide stats slide at the model's own fallback speed.
    duration = 0.25f + length / (S > 0 ? S : 15.f);
  }
  model->SetSlingMove(direction, duration, 0);
}





void GameUnit::OnSlowSlingSpeed(float duration) {
  GameUnitModel* model = UnitModel();
  // Can only shorten a launched slide: with 0.8 set, 0.3 takes effect and 1.0 is ignored.
  if (model && model->slingData && model->slingData->IsShot && duration < model->SlingMoveDuration)
    model->SlingMoveDuration = duration;
}

// Runs on the unit that was struck. Its attack motion ends, and unless it is on a launched slide
// itself it is pushed along the reverse of the given direction; the base class then handles the
// hit.
void GameUnit::OnSlideHit(GameUnit& shooter, Vector3 direction) {
  GameUnitModel* model = UnitModel();
  if (model && model->attackMotionData) model->attackMotionData->OnExit();
  if (model && model->slingData && model->slingData->IsShot && dynamic_cast<SlingStop_Monster*>(model->slingData.get()))
    model->SlingMoveDuration = -1;
  float duration = battle::Define("DefineValue_SLING_HIT_LIMITE_DURATION");
  float speed = 0;
  GameUnitModel* shooterModel = shooter.UnitModel();
  // A penetrating shooter replaces the table's duration and gives the push a speed of its own.
  // Otherwise the speed stays 0, and a negative duration in the table means no push.
  if (shooterModel && dynamic_cast<SlingPenetrate*>(shooterModel->slingData.get())) {
    duration = 0.2f;
    speed = 20;
  }
  bool launched = model && model->slingData && model->slingData->IsShot;
  if (model && duration >= 0 && !launched) model->SetSlingMove(direction * -1.f, duration, speed);
  GameActor::OnSlideHit(shooter, direction);
}

void GameUnit::OnEvent(EventMessage& msg, bool isAutoRemove) {
  // Stopping an action below can run code that ends this unit. The Ref shows whether it is still
  // there before any member is touched again.
  Ref<GameUnit> self(this);
  OnActionEvent(msg);
  if (!self) return;
  const std::string name = msg.Msg;
  if (name == "OnAttack") {
    GameActor* force = nullptr;
    // A message without this parameter leaves force null, and OnAttack() then aims at the current
    // target.
    if (auto* p = dynamic_cast<const EventParam<GameActor*>*>(msg.InParams.get())) force = p->item1;
    OnAttack(force);
  } else if (name == "OnEnterSpecialAttack") {
    OnEnterSpecialAttack();
  } else if (name == "OnSpecialAttack") {
    OnSpecialAttack();
  } else if (name == "OnUnitSlingEnd") {
    OnSlingEnd();
  } else if (name == "OnUnitDie") {
    OnDie();
  }
  // The caller's handle returns the message to its pool when it goes.
  (void)isAutoRemove;
}

// Keeps actionList in step with the messages: one adds an action, one stops a given action, and
// the end of a slide or of the unit stops those whose row is bound to it.
void GameUnit::OnActionEvent(EventMessage& msg) {
  auto actionOf = [&msg]() -> GameUnitAction* {
    auto* p = dynamic_cast<const EventParam<GameUnitAction*>*>(msg.InParams.get());
    return p ? p->item1 : nullptr;
  };
  if (msg.Msg == "OnActionDurability") {
    GameUnitAction* action = actionOf();
    if (!action) return;
    for (auto& a : actionList)
      if (a.get() == action) return;
    // The message carries a raw pointer. The list takes shared ownership, so the action lives on
    // while it repeats, and the check above keeps it from being listed twice.
    actionList.push_back(std::static_pointer_cast<GameUnitAction>(action->shared_from_this()));
  } else if (msg.Msg == "OnActionDurabilityStop") {
    OnStopAction(actionOf());
  } else if (msg.Msg == "OnUnitSlingEnd" || msg.Msg == "OnUnitDie") {
    // Every durable action bound to this end stops, not only the first.
    eActionDurationType bound = msg.Msg == "OnUnitSlingEnd" ? eActionDurationType::SlingEnd : eActionDurationType::Dead;
    // Gathered first because OnStopAction() erases from actionList, which would invalidate the
    // loop's iterator.
    std::vector<std::shared_ptr<GameUnitAction>> matches;
    for (auto& a : actionList) {
      const TableActionData* row = a && a->affectData ? a->affectData->TableActionData() : nullptr;
      if (row && row->duration_type == bound) matches.push_back(a);
    }
    for (auto& a : matches) OnStopAction(a.get());
  }
}

void GameUnit::OnStopAction(GameUnitAction* action) {
  if (!action) return;
  // The list may hold the last reference; without this one the erase could destroy the action
  // before its OnStop().
  std::shared_ptr<BaseAction> keep = action->shared_from_this();
  actionList.erase(std::remove_if(actionList.begin(), actionList.end(),
                                  [action](const std::shared_ptr<GameUnitAction>& a) { return a.get() == action; }),
                   actionList.end());
  action->OnStop();
}

// The row comes from the master's model, while the action is created on this unit. Special and
// sling attacks scale with stats of their own, the other types with Atk.
void GameUnit::OnAction(eActionActuationType type, GameActor& master, Vector3 targetPosition) {
  GameActorModel* model = master.ActorModel();
  if (!model) return;
  eStatType atk = eStatType::Atk;
  if (type == eActionActuationType::SpecialAttack) atk = eStatType::SpecialAtkDamageRate;
  if (type == eActionActuationType::SlingAttack) atk = eStatType::SlingAtk;
  // Types outside 0 to 7 are turned away before the table lookup.
  if (int(type) < 0 || int(type) > 7) return;
  OnAction(model->GetTableActionData(type), atk, master, targetPosition);
}

void GameUnit::OnAction(const TableActionData* row, eStatType atkType, GameActor& master, Vector3 targetPosition) {
  // A unit need not have a row for each type; a missing one simply means no action.
  if (!row) return;
  GameActorModel* model = master.ActorModel();
  ActorData* data = model ? model->GetActorData() : nullptr;
  auto affect = std::make_shared<AffectData>(&master, row->Key, data ? data->Ability : nullptr, atkType);
  GameUnitAction::CreateAction(*this, affect, master.transform(), targetPosition);
}

void GameUnit::OnDamage(float atk, eDamageFlags flag) {
  GameActor::OnDamage(atk, flag);
  // Asked after the base class has dealt with the damage, so a unit that did not survive the blow
  // plays no hit action.
  if (IsAlive()) OnAction(eActionActuationType::Hit, *this, position());
}

void GameUnit::OnAddHP(float hp) {
  if (GameUnitModel* model = UnitModel()) model->OnAddHP(hp);
  if (GameUnitView* view = UnitView()) view->OnHealEffect(hp);
}

void GameUnit::OnSlingEnd() {
  GameUnitModel* model = UnitModel();
  if (GameUnitView* view = UnitView())
    if (model) view->OnGhost(model->IsGhost());
  OnAction(eActionActuationType::SlingEnd, *this, position());
  // The interface hears of the slide's end only in the battle tutorial, and only if a hub is
  // linked.
  if (Data::Game().IsTutorial() && Data::Game().CurrentTutorialType() == eTutorialType::Battle)
    if (IEventReceiver* ui = UIHubLink::Get()) ui->OnEvent(EventMessageManager::CreateMessage("OnUnitSlingEnd"), true);
}

void GameUnit::OnAttack(GameActor* forceTarget) {
  GameUnitModel* model = UnitModel();
  if (!model) return;
  // Restarted before the range test, so an attack that turns out to be too far away still costs
  // its interval.
  model->ResetAttackInterval();
  Vector3 aim = position();
  if (GameActor* target = Target.Get()) {
    aim = (forceTarget ? forceTarget : target)->position();
    SetFlip(aim - transform().position());
  }
  // Two units of slack let a target drift after the swing began: with a range of 3, a distance of
  // 4.8 still hits and 5.2 does not. Without a target the aim is the unit's own position, distance
  // 0, and the action goes ahead.
  if (Vector2::Distance(battle::XY(aim), battle::XY(position())) <= model->AttackRange() + 2)
    OnAction(eActionActuationType::Attack, *this, aim);
}

void GameUnit::OnEnterSpecialAttack() {
  GameUnitModel* model = UnitModel();
  if (GameUnitView* view = UnitView()) view->OnEnterSpecialAttack(model ? model->TableActionData_Special() : nullptr);
}

void GameUnit::OnSpecialAttack() {
  GameUnitModel* model = UnitModel();
  if (!model) return;
  // The slide time and the knock-back flag are cleared before the action is created, so the
  // special attack does not start under an old push. Unlike OnAttack(), no range is tested.
  model->SlingMoveDuration = 0;
  model->isKnockBack = false;
  model->ResetSpecialAttackInterval();
  Vector3 aim = position();
  if (GameActor* target = Target.Get()) {
    aim = target->position();
    SetFlip(aim - transform().position());
  }
  OnAction(eActionActuationType::SpecialAttack, *this, aim);
}

// The virtual entry point; the choice itself sits in ChooseTarget() so that an override can call
// it and add its own fallback.
void GameUnit::ReflashTarget(eActionActuationType type) { ChooseTarget(type); }

void GameUnit::ChooseTarget(eActionActuationType type) {
  GameUnitModel* model = UnitModel();
  const TableActionData* row = model ? model->GetTableActionData(type) : nullptr;
  // Without a row the present target stays; with a row but nobody in sight it is cleared.
  if (!row) return;
  Vector2 here = battle::XY(transform().position());
  std::vector<Collider2D*>& found = sighted_;
  Physics2D::Get().OverlapCircleAll(here, model->Sight(), battle::TargetMask(row, model->TeamType()), found);
  if (found.empty()) {
    Target.Reset();
    return;
  }
  // The bits combine: a mask of 6 turns on distance and hit points but not aggro.
  const bool aggro = row->target_condition_mask & 1;
  const bool distance = row->target_condition_mask & 2;
  const bool hp = row->target_condition_mask & 4;
  GameActor* best = nullptr;
  float bestRatio = 1, bestDistance = 9999, highestAggro = 0;
  for (Collider2D* col : found) {
    if (!col || !Combat::CanCollider(row->target_detail_type, &transform(), *col)) continue;
    GameActor* actor = col->gameObject().GetComponent<GameActor>();
    if (!actor) return;
    GameActorModel* other = actor->ActorModel();
    if (!other || other->IsGhost()) continue;
    if (aggro) {
      if (other->AggroPriority() < highestAggro) continue;
      highestAggro = other->AggroPriority();
    }
    if (distance) {
      float d = Vector2::Distance(battle::XY(actor->transform().position()), here);
      // Strictly nearer, so of two actors at the same distance the first one found stays.
      if (d < bestDistance) {
        best = actor;
        bestDistance = d;
      }
    }
    if (hp) {
      float max = other->HPMAX();
      // A maximum of 0 counts as ratio 0 instead of dividing by it. As bestRatio starts at 1, this
      // test passes over an actor at full health: 80 of 100 gives 0.8 and qualifies, 100 of 100
      // does not.
      float ratio = max > 0 ? other->HP() / max : 0;
      if (ratio < bestRatio) {
        best = actor;
        bestRatio = ratio;
      }
    }
  }
  Target = best;
}

void GameUnit::OnKill(GameActor& target) {
  GameActor::OnKill(target);
  GameUnitModel* model = UnitModel();
  // Needs both a kill row and a victim that is itself a GameUnit; other actors set off no kill
  // action.
  if (model && model->TableActionData_Kill() && dynamic_cast<GameUnit*>(&target))
    OnAction(eActionActuationType::Kill, *this, target.position());
}

void GameUnit::OnDie() {
  if (dying_ || !entered_) return;
  // Set before the death action, so a second death message raised by it returns at the guard
  // above.
  dying_ = true;
  Ref<GameUnit> self(this);
  GameUnitModel* model = UnitModel();
  if (model && model->TableActionData_Dead()) OnAction(eActionActuationType::Dead, *this, position());
  // The death action may have ended the unit, and the steps below use its members.
  if (!self) return;
  battle::ShowEffect("Effect_Dead", position());
  // The unit leaves the manager, and further down its collider goes off, before the fade starts,
  // so the fading body no longer turns up in sight queries.
  ActorManager::Instance().RemoveUnit(*this);
  if (NavAgent2D* agent = AIPath()) agent->SetObstacleAvoidanceType(0);
  SetLayer(Reference::LAYER_IGNORERAYCAST());
  OnStopBehaviour();
  if (Collider2D* collider = Collider()) collider->SetEnabled(false);
  GameUnitView* view = UnitView();
  if (!view) {
    // With no view there is no fade to wait for, so the exit runs now.
    OnExit();
    return;
  }
  view->OnHPBar(false);
  // The callback holds a Ref, not this, because the unit may be gone when the half second is over.
  // If the pool took it back meanwhile, OnExit() finds entered_ false and does nothing.
  view->OnFadeEffect(0.5f, [self] {
    if (GameUnit* unit = self.Get()) unit->OnExit();
  });
}

}  // namespace qm
