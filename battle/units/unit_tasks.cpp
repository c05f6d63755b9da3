/*
 * Implements the leaves of the units' behaviour graphs: conditions answer a yes or no question
 * about their agent, while actions start in OnExecute, run in OnUpdate and tidy up in OnStop. The
 * walking tasks hand a speed and a destination to the unit's NavAgent2D and poll one shared
 * arrival test; knockback and slide move the unit without it. State that outlives one task sits on
 * the unit's model (clocks, knockback time, sling data) or in blackboard parameters, so one leaf
 * can write what another tests. Callbacks that may remove the unit are followed by a check that it
 * still exists.
 */
#include "battle/units/unit_tasks.h"

#include <cmath>

#include "battle/units/attack_motion.h"
#include "battle/units/game_unit.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_monster.h"
#include "battle/units/unit_view.h"
#include "data/table_stat.h"
#include "engine/behaviour/behaviour_graph.h"
#include "engine/physics/physics_2d.h"
#include "foundation/event_message.h"

namespace qm {
namespace {

constexpr int kMedium = 2;

// The shared arrival test of the move tasks.
bool Arrived(const NavAgent2D& agent) {
  // While the path is still being worked out the remaining distance says nothing yet, so a pending
  // path does not count as arrival.
  if (agent.pathPending()) return false;
  if (agent.remainingDistance() > agent.stoppingDistance()) return false;
  // Being inside the stopping distance is not enough: the agent must also have no path left or
  // stand completely still. With 0.3 left, a stopping distance of 0.5 and a velocity of (1, 0), an
  // agent that still has a path has not arrived.
  Vector2 v = agent.velocity();
  return !agent.hasPath() || (v.x == 0 && v.y == 0);
}

Vector2 Pos2(const GameActor& actor) { return battle::XY(actor.position()); }

// A target back in its pool is gone from the field, though its object lives.
GameActor* OnField(const Ref<GameActor>& ref) {
  GameActor* actor = ref.Get();
  return actor && actor->gameObject().activeInHierarchy() ? actor : nullptr;
}

}  // namespace

// The string is the name the registry gets for a task, so renaming a C++ class must leave its
// string as it is.
void RegisterUnitTasks(TaskRegistry& r) {
  r.Register<CheckDeadCondition>("CheckDeadCondition");
  r.Register<CheckDistanceCondition>("CheckDistanceCondition");
  r.Register<CheckOverlapCircle2DCondition>("CheckOverlapCircle2DCondition");
  r.Register<CheckSetTargetCondition>("CheckSetTargetCondition");
  r.Register<CheckTableActionDataCondition>("CheckTableActionDataCondition");
  r.Register<CheckTableStatCondition>("CheckTableStatCondition");
  r.Register<CheckTargetCondition>("CheckTargetCondition");
  r.Register<CheckUnitLayerCondition>("CheckUnitLayerCondition");
  r.Register<TimeoutCondition>("TimeoutCondition");
  r.Register<HPSubstractAction>("HPSubstractAction");
  r.Register<MoveDirectionAction>("MoveDirectionAction");
  r.Register<MoveDirectionRay2DAction>("MoveDirectionRay2DAction");
  r.Register<MoveKnockbackAction>("MoveKnockbackAction");
  r.Register<MoveSlideAction>("MoveSlideAction");
  r.Register<MoveStopAction>("MoveStopAction");
  r.Register<MoveTargetAction>("MoveTargetAction");
  r.Register<TargetAttackAction>("TargetAttackAction");
  r.Register<SkeletonAddAnimationAction>("SkeletonAddAnimationAction");
  r.Register<SkeletonAnimationWaitAction>("SkeletonAnimationWaitAction");
  r.Register<SkeletonSetAnimationAction>("SkeletonSetAnimationAction");
  r.Register<SkeletonSetDirectionAction>("SkeletonSetDirectionAction");
  r.Register<UnitAnimationAction>("UnitAnimationAction");
  r.Register<UnitEventAction>("UnitEventAction");
  r.Register<UnitClockAction>("UnitClockAction");
  r.Register<CheckUnitIntervalCondition>("CheckUnitIntervalCondition");
  r.Register<CheckKnockbackCondition>("CheckKnockbackCondition");
  r.Register<CheckParalysisCondition>("CheckParalysisCondition");
  r.Register<CheckSlideCondition>("CheckSlideCondition");
  r.Register<StoreTargetAction>("StoreTargetAction");
  r.Register<SetFloatAction>("SetFloatAction");
}

// Zero or below counts as dead, so the test holds whether or not a heavy blow leaves the health
// negative.
bool CheckDeadCondition::OnCheck() { return Agent().HP() <= 0; }

void CheckDistanceCondition::DeclareParams(TaskParams& params) {
  params.Optional("checkType", checkType, kCompareMethodNames);
  params.Add("distance", distance);
  params.Optional("differenceThreshold", differenceThreshold);
}

// Measures from centre to centre in the plane; the two radii are not subtracted. Without a target
// the answer is false for all compare methods, a "greater than" test included.
bool CheckDistanceCondition::OnCheck() {
  GameActor* target = Agent().Target.Get();
  if (!target) return false;
  return Compare(Vector2::Distance(Pos2(Agent()), Pos2(*target)), distance.Get(), checkType, differenceThreshold);
}

bool CheckOverlapCircle2DCondition::OnCheck() {
  Physics2D& physics = Physics2D::Get();
  // The layer becomes a bit in a 32-bit mask below, so a value outside 0 to 31 must be turned away
  // before the shift. Layers set to ignore each other count as not overlapping.
  if (layer < 0 || layer > 31 || physics.GetIgnoreLayerCollision(Agent().layer(), layer)) return false;
  GameActorModel* model = Agent().ActorModel();
  // The search circle is twice the body radius: a radius of 0.5 looks 1.0 around the centre.
  float radius = 2 * (model ? model->Radius() : 0.f);
  return physics.OverlapCircle(Pos2(Agent()), radius, 1 << layer) != nullptr;
}

bool CheckSetTargetCondition::OnCheck() {
  // This check has a side effect: it makes the actor choose its target again for the given action,
  // so evaluating it can change what the other leaves see in Target.
  Agent().ReflashTarget(actionType.Get());
  return bool(Agent().Target);
}

bool CheckTableActionDataCondition::OnCheck() {
  GameActorModel* model = Agent().ActorModel();
  return model && model->IsTableActionData(actionType.Get());
}

void CheckTableStatCondition::DeclareParams(TaskParams& params) {
  params.Add("typeA", typeA, EnumTableOf<eStatType>().entries);
  params.Optional("checkType", checkType, kCompareMethodNames);
  params.Add("valueB", valueB);
  params.Optional("differenceThreshold", differenceThreshold);
}

bool CheckTableStatCondition::OnCheck() {
  return Compare(Agent().GetValue(typeA), valueB.Get(), checkType, differenceThreshold);
}

bool CheckTargetCondition::OnCheck() {
  // The first Get reads the parameter, the second resolves the reference; an unset, vanished or
  // dead target all give false.
  GameActor* t = target.Get().Get();
  return t && t->IsAlive();
}

bool CheckUnitLayerCondition::OnCheck() { return Agent().layer() == layer; }

void TimeoutCondition::DeclareParams(TaskParams& params) {
  params.Add("currentTime", currentTime);
  params.Optional("timeout", timeout);
}

// A timeout of zero or less switches the condition off instead of firing at once.
bool TimeoutCondition::OnCheck() { return timeout.Get() > 0 && currentTime.Get() >= timeout.Get(); }

void TimeoutCondition::OnEnable() {
  // The time is added to a blackboard variable and is not zeroed here, so it carries over from one
  // enabling to the next unless another leaf resets it, for example SetFloatAction.
  lateUpdate_ = AddLateUpdate([this](float dt) { currentTime.Set(currentTime.Get() + dt); });
}

void TimeoutCondition::OnDisable() {
  // The callback captures this task, so it has to be removed when the condition is disabled. Zero
  // marks "not subscribed" and keeps a second disable from removing it again.
  if (lateUpdate_) RemoveLateUpdate(lateUpdate_);
  lateUpdate_ = 0;
}

void HPSubstractAction::OnExecute() {
  GameUnit& unit = Agent();
  GameUnitModel* model = unit.UnitModel();
  // A unit without a life time loses nothing here, and the action still succeeds so that the graph
  // goes on.
  if (model && model->LifeTime() > 0 && unit.UnitView()) {
    model->OnLifeTime();
    unit.UnitView()->OnRefreshHP();
  }
  EndAction(true);
}

void MoveDirectionAction::DeclareParams(TaskParams& params) {
  params.Add("moveSpeed", moveSpeed);
  params.Add("direction", direction);
  params.Add("distance", distance);
}

void MoveDirectionAction::OnExecute() {
  NavAgent2D* agent = Agent().AIPath();
  // Without an agent the task is left running; the first OnUpdate then ends it with success.
  if (!agent) return;
  agent->SetSpeed(moveSpeed.Get());
  Vector3 p = Agent().transform().position();
  Vector3 d = direction.Get();
  // The goal is fixed once, at the start. The direction is not normalised, so its length
  // multiplies the distance: direction (2, 0, 0) with distance 3 leads 6 units away.
  Vector2 to{p.x + d.x * distance.Get(), p.y + d.y * distance.Get()};
  agent->SetObstacleAvoidanceType(kMedium);
  agent->SetDestinationValue(to);
}

void MoveDirectionAction::OnUpdate() {
  NavAgent2D* agent = Agent().AIPath();
  if (!agent) {
    EndAction(true);
    return;
  }
  if (agent->pathPending()) return;
  if (Arrived(*agent)) EndAction(true);
}

void MoveDirectionRay2DAction::DeclareParams(TaskParams& params) {
  params.Add("moveSpeed", moveSpeed);
  params.Add("direction", direction);
  params.Optional("layer", layer);
}

// Finds the goal by casting a ray. On a hit the unit stops one radius short of the surface: a wall
// at x = 5 met by a unit of radius 0.5 coming from the left gives x = 4.5. On a miss the goal lies
// ten direction lengths ahead.
void MoveDirectionRay2DAction::Compute() {
  Vector2 from = Pos2(Agent());
  Vector2 dir = direction.Get();
  RaycastHit2D hit;
  // A zero direction or a layer that does not fit the mask skips the ray, so the branch for a miss
  // sets the goal; with a zero direction that is the unit's own place.
  if (layer >= 0 && layer < 32 && (dir.x != 0 || dir.y != 0))
    hit = Physics2D::Get().Raycast(from, dir, kUnlimited, 1 << layer);
  GameUnitModel* model = Agent().UnitModel();
  if (hit) destination = hit.point + hit.normal * (model ? model->Radius() : 0.f);
  else destination = from + dir * 10.f;
}

void MoveDirectionRay2DAction::OnExecute() {
  Compute();
  NavAgent2D* agent = Agent().AIPath();
  if (!agent) return;
  agent->SetSpeed(moveSpeed.Get());
  agent->SetObstacleAvoidanceType(kMedium);
  agent->SetDestinationValue(destination);
}

void MoveDirectionRay2DAction::OnUpdate() {
  NavAgent2D* agent = Agent().AIPath();
  if (!agent) {
    EndAction(true);
    return;
  }
  // The ray is cast again on each update from the new position, so the goal follows changes in the
  // direction or in the obstacles, and a ray that still misses keeps moving the goal ahead.
  Compute();
  agent->SetSpeed(moveSpeed.Get());
  agent->SetDestinationValue(destination);
  if (!agent->pathPending() && Arrived(*agent)) EndAction(true);
}

void MoveDirectionRay2DAction::OnStop() { Agent().SetPosition(Agent().position()); }

// The starting point for the standstill test in OnUpdate.
void MoveKnockbackAction::OnExecute() { last_ = Pos2(Agent()); }

void MoveKnockbackAction::OnUpdate() {
  GameUnit& unit = Agent();
  GameUnitModel* model = unit.UnitModel();
  // Written as "not greater than zero" so that a duration that is not a number ends the task too.
  if (!unit.UnitView() || !model || !(model->KnockbackDuration > 0)) {
    EndAction(true);
    return;
  }
  float dt = DeltaTime();
  // The remaining time scales the velocity, so the push weakens as it runs out: velocity 4 with
  // 0.5 s left moves at 2 units per second, and with 0.25 s left at 1.
  unit.SetPosition(unit.position() + unit.Velocity() * (model->KnockbackDuration * dt));
  model->KnockbackDuration -= dt;
  Vector2 now = Pos2(unit);
  // A step of 0.01 or less ends the knockback before its time is used up. At velocity 4 and 0.02 s
  // per frame that happens once about 0.125 s remain.
  if (Vector2::Distance(now, last_) <= 0.01f) {
    EndAction(true);
    return;
  }
  last_ = now;
}

// Flag, time and velocity are cleared together; a leftover time or velocity would let the next
// knockback start with the old push.
void MoveKnockbackAction::OnStop() {
  GameUnit& unit = Agent();
  if (GameUnitModel* model = unit.UnitModel()) {
    model->SetKnockBack(false);
    model->KnockbackDuration = 0;
  }
  unit.SetVelocity({});
  unit.SetPosition(unit.position());
}

void MoveSlideAction::OnExecute() {
  GameUnitModel* model = Agent().UnitModel();
  if (model && model->slingData) model->slingData->TaskStart();
}

void MoveSlideAction::OnUpdate() {
  GameUnitModel* model = Agent().UnitModel();
  if (!model) {
    EndAction(true);
    return;
  }
  // The slide step can lead to this unit being removed, so a reference is taken first and checked
  // before the task touches itself again.
  Ref<GameUnit> self(&Agent());
  // Read before the step, which is then called ahead of "|| ended" so that short-circuiting cannot
  // skip it.
  bool ended = model->SlingMoveDuration < 0;
  // The step runs in the frame the slide ends too (a wall it overlaps still pushes it out).
  if (model->slingData) ended = model->slingData->TaskStep(DeltaTime()) || ended;
  if (!self) return;
  if (ended) EndAction(true);
}

void MoveSlideAction::OnStop() {
  GameUnitModel* model = Agent().UnitModel();
  if (model && model->slingData) model->slingData->TaskStop();
  else if (model) model->slingMoveSpeed = 0;
}

void MoveTargetAction::DeclareParams(TaskParams& params) {
  params.Add("target", target);
  params.Add("moveSpeed", moveSpeed);
  params.Optional("isInverse", isInverse);
}

// Without a target on the field the goal is the unit's own position. Inverted, it lies 5 units
// straight away from the target: a unit at (0, 0) with its target at (2, 0) heads for (-5, 0).
Vector2 MoveTargetAction::Destination() const {
  GameActor* t = OnField(target.Get());
  Vector2 here = Pos2(Agent());
  if (!t) return here;
  if (isInverse) return here + battle::Normalized(here - Pos2(*t)) * 5.f;
  return Pos2(*t);
}

void MoveTargetAction::OnExecute() {
  NavAgent2D* agent = Agent().AIPath();
  if (!agent) return;
  agent->SetSpeed(moveSpeed.Get());
  agent->SetObstacleAvoidanceType(kMedium);
  agent->SetDestinationValue(Destination());
}

void MoveTargetAction::OnUpdate() {
  GameActor* t = OnField(target.Get());
  NavAgent2D* agent = Agent().AIPath();
  // Losing the target ends the task with success, not failure.
  if (!t || !Agent().UnitView() || !agent) {
    EndAction(true);
    return;
  }
  // Speed and destination are set again on each update because the target may move and the speed
  // parameter may change.
  agent->SetSpeed(moveSpeed.Get());
  agent->SetDestinationValue(Destination());
  if (!agent->pathPending() && Arrived(*agent)) EndAction(true);
  // Facing is updated only while the task still runs. It follows the destination, so a fleeing
  // unit turns its back on the target.
  if (!IsRunning()) return;
  Agent().SetFlip(battle::XY0(agent->destination() - Pos2(Agent())));
}

void MoveTargetAction::OnStop() {
  if (NavAgent2D* agent = Agent().AIPath()) agent->Warp(Pos2(Agent()));
}

// The attack goes out during initialisation; OnExecute afterwards just reports whether a target is
// set.
std::optional<std::string> TargetAttackAction::OnInit() {
  GameActor* t = Target.Get().Get();
  if (!t) return std::string();
  Agent().OnAction(eActionActuationType::Attack, Agent(), t->position());
  return std::nullopt;
}

void TargetAttackAction::OnExecute() { EndAction(bool(Target.Get())); }

void SkeletonSetAnimationAction::DeclareParams(TaskParams& params) {
  params.Optional("animationName", animationName);
  params.Optional("isLoop", isLoop);
  params.Optional("addAnimationName", addAnimationName);
  params.Optional("isAddLoop", isAddLoop);
  params.Optional("finishStatus", finishStatus, kFinishStatusNames);
  params.Optional("eventName", eventName);
  params.Optional("sendEventName", sendEventName);
  params.Optional("isSpeedControl", isSpeedControl);
  params.Optional("speed", speed);
}

// Without a target the facing stays as it was, and the task still ends with its configured status.
void SkeletonSetDirectionAction::OnExecute() {
  GameActor& actor = Agent();
  GameActor* t = actor.Target.Get();
  if (t && actor.ActorView()) actor.SetFlip(t->position() - actor.position());
  EndAction(finishStatus);
}

void UnitAnimationAction::DeclareParams(TaskParams& params) {
  params.Optional("animationName", animationName);
  params.Optional("endAnimationName", endAnimationName);
  params.Optional("finishStatus", finishStatus, kFinishStatusNames);
  params.Optional("isSpeedControl", isSpeedControl);
  params.Optional("speed", speed);
  params.Optional("isAttackMotion", isAttackMotion);
}

void UnitAnimationAction::OnExecute() {
  GameActorView* view = Agent().ActorView();
  // Cleared first, so that a view without an animator leaves a length of 0 and the first update
  // ends the task.
  animator = false;
  length = 0;
  if (!view || !view->HasAnimator()) return;
  animator = true;
  view->SetAnimation(animationName);
  // Back to normal speed first; otherwise a scale set for an earlier clip would carry over when
  // isSpeedControl is off.
  view->SetAnimatorSpeed(1);
  length = view->GetCurrentAnimationLength();
  auto* unit = dynamic_cast<GameUnit*>(&Agent());
  GameUnitModel* model = unit ? unit->UnitModel() : nullptr;
  // The wait shrinks as the clip speeds up: a clip of 1.2 s at a time scale of 2 is waited for 0.6
  // s.
  if (isSpeedControl && model) {
    view->SetAnimatorSpeed(model->AnimationTimeScale);
    // A stopped animation has no end: the task ends at once instead.
    length = model->AnimationTimeScale > 0 ? length / model->AnimationTimeScale : 0;
  }
  if (isAttackMotion && model && model->attackMotionData) model->attackMotionData->OnAttack();
}

void UnitAnimationAction::OnUpdate() {
  float limit = animator ? length : 0;
  if (ElapsedTime() >= limit) EndAction(finishStatus);
}

void UnitAnimationAction::OnStop() {
  GameActorView* view = Agent().ActorView();
  if (view && !endAnimationName.empty()) view->SetAnimation(endAnimationName);
}

void UnitEventAction::OnExecute() {
  // Handling the event can remove the unit, so the task ends itself only if the unit is still
  // there.
  Ref<GameUnit> self(&Agent());
  MessageHandle msg = EventMessageManager::CreateMessage(eventName);
  Agent().OnEvent(*msg, true);
  if (self) EndAction(true);
}

// The clocks move only when the graph reaches this leaf; a branch that keeps it from running also
// pauses both intervals.
void UnitClockAction::OnExecute() {
  GameUnitModel* model = Agent().UnitModel();
  float dt = DeltaTime();
  if (model) model->AttackIntervalTime += dt;
  if (auto* monster = dynamic_cast<UnitMonsterModel*>(model)) monster->SpecialIntervalTime += dt;
  EndAction(finishStatus);
}

bool CheckUnitIntervalCondition::OnCheck() {
  GameUnitModel* model = Agent().UnitModel();
  if (!model) return false;
  if (clock == eUnitClock::Special) {
    auto* monster = dynamic_cast<UnitMonsterModel*>(model);
    // A monster without a special action row does not pass, however long its clock has run, and a
    // unit that is no monster fails the cast.
    return monster && monster->TableActionData_Special() && monster->SpecialIntervalTime >= monster->AttackInterval();
  }
  return model->AttackIntervalTime >= model->AttackSpeed();
}

bool CheckKnockbackCondition::OnCheck() { return Agent().IsKnockBack(); }

bool CheckParalysisCondition::OnCheck() { return Agent().IsParalysis(); }

bool CheckSlideCondition::OnCheck() { return Agent().SlingMoveDuration > 0; }

void MoveStopAction::OnExecute() {
  if (NavAgent2D* agent = Agent().AIPath()) {
    agent->ResetPath();
    agent->Warp(Pos2(Agent()));
  }
}

void StoreTargetAction::OnExecute() {
  // An empty target is stored as well, so an earlier one does not linger in the variable; the
  // status tells the two cases apart.
  target.Set(Agent().Target);
  EndAction(bool(Agent().Target));
}

void SetFloatAction::DeclareParams(TaskParams& params) {
  params.Add("variable", variable);
  params.Optional("value", value);
}

void SetFloatAction::OnExecute() {
  variable.Set(value);
  EndAction(true);
}

}  // namespace qm
