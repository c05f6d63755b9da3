// The leaves the units' behaviour graphs are made of: the conditions that
// test a unit (or turret) and the actions that move it, animate it, drain
// its life time, raise its events and run its slide, each registered under
// its own name. Besides those, five of our own that the graphs need: the
// unit's attack and special clocks, their test, the knockback test, storing
// the current target in a variable and setting a float variable.
#pragma once

#include <string>

#include "battle/units/battle_types.h"
#include "engine/behaviour/compare.h"
#include "engine/behaviour/task.h"
#include "engine/behaviour/task_registry.h"
#include "engine/core/ref.h"

namespace qm {

class GameActor;
class GameUnit;
class GameUnitModel;
struct TableStatData;

void RegisterUnitTasks(TaskRegistry& registry);

// --- Conditions.
class CheckDeadCondition : public ConditionTask<GameUnitModel> {
 public:
  bool OnCheck() override;
};

class CheckDistanceCondition : public ConditionTask<GameActor> {
 public:
  CompareMethod checkType = CompareMethod::LessOrEqual;
  BlackboardParam<float> distance;
  float differenceThreshold = 0.05f;
  void DeclareParams(TaskParams& params) override;
  bool OnCheck() override;
};

class CheckOverlapCircle2DCondition : public ConditionTask<GameActor> {
 public:
  int layer = 0;
  void DeclareParams(TaskParams& params) override { params.Add("layer", layer); }
  bool OnCheck() override;
};

class CheckSetTargetCondition : public ConditionTask<GameActor> {
 public:
  BlackboardParam<eActionActuationType> actionType{eActionActuationType::Attack};
  void DeclareParams(TaskParams& params) override { params.Optional("actionType", actionType, kActionActuationNames); }
  bool OnCheck() override;
};

class CheckTableActionDataCondition : public ConditionTask<GameActor> {
 public:
  BlackboardParam<eActionActuationType> actionType{eActionActuationType::Attack};
  void DeclareParams(TaskParams& params) override { params.Optional("actionType", actionType, kActionActuationNames); }
  bool OnCheck() override;
};

class CheckTableStatCondition : public ConditionTask<TableStatData> {
 public:
  eStatType typeA = eStatType::None;
  CompareMethod checkType = CompareMethod::EqualTo;
  BlackboardParam<float> valueB;
  float differenceThreshold = 0.05f;
  void DeclareParams(TaskParams& params) override;
  bool OnCheck() override;
};

class CheckTargetCondition : public ConditionTask<GameActor> {
 public:
  BlackboardParam<Ref<GameActor>> target;
  void DeclareParams(TaskParams& params) override { params.Optional("target", target); }
  bool OnCheck() override;
};

class CheckUnitLayerCondition : public ConditionTask<GameActor> {
 public:
  int layer = 0;
  void DeclareParams(TaskParams& params) override { params.Add("layer", layer); }
  bool OnCheck() override;
};

class TimeoutCondition : public ConditionTask<> {
 public:
  BlackboardParam<float> currentTime;
  BlackboardParam<float> timeout{1.f};
  void DeclareParams(TaskParams& params) override;
  bool OnCheck() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int lateUpdate_ = 0;
};

// --- Actions.
class HPSubstractAction : public ActionTask<GameUnit> {
 public:
  void OnExecute() override;
};

class MoveDirectionAction : public ActionTask<GameUnit> {
 public:
  BlackboardParam<float> moveSpeed;
  BlackboardParam<Vector3> direction;
  BlackboardParam<float> distance;
  void DeclareParams(TaskParams& params) override;
  void OnExecute() override;
  void OnUpdate() override;
};

class MoveDirectionRay2DAction : public ActionTask<GameUnit> {
 public:
  BlackboardParam<float> moveSpeed;
  BlackboardParam<Vector2> direction;
  int layer = 0;
  Vector2 destination;
  void DeclareParams(TaskParams& params) override;
  void OnExecute() override;
  void OnUpdate() override;
  void OnStop() override;

 private:
  void Compute();
};

class MoveKnockbackAction : public ActionTask<GameUnit> {
 public:
  void OnExecute() override;
  void OnUpdate() override;
  void OnStop() override;

 private:
  Vector2 last_;
};

class MoveSlideAction : public ActionTask<GameUnit> {
 public:
  void OnExecute() override;
  void OnUpdate() override;
  void OnStop() override;
};

// Stands: the agent's path is dropped when it starts, and the unit stays put
// until something interrupts it.
class MoveStopAction : public ActionTask<GameUnit> {
 public:
  void OnExecute() override;
};

class MoveTargetAction : public ActionTask<GameUnit> {
 public:
  BlackboardParam<Ref<GameActor>> target;
  BlackboardParam<float> moveSpeed;
  bool isInverse = false;
  void DeclareParams(TaskParams& params) override;
  void OnExecute() override;
  void OnUpdate() override;
  void OnStop() override;

 private:
  Vector2 Destination() const;
};

class TargetAttackAction : public ActionTask<GameUnit> {
 public:
  BlackboardParam<Ref<GameActor>> Target;
  void DeclareParams(TaskParams& params) override { params.Optional("Target", Target); }
  std::optional<std::string> OnInit() override;
  void OnExecute() override;
};

class SkeletonAddAnimationAction : public ActionTask<GameUnit> {
 public:
  FinishStatus finishStatus = FinishStatus::Success;
  void DeclareParams(TaskParams& params) override { params.Optional("finishStatus", finishStatus, kFinishStatusNames); }
  void OnExecute() override { EndAction(finishStatus); }
};

class SkeletonAnimationWaitAction : public ActionTask<GameActor> {
 public:
  FinishStatus finishStatus = FinishStatus::Success;
  void DeclareParams(TaskParams& params) override { params.Optional("finishStatus", finishStatus, kFinishStatusNames); }
};

class SkeletonSetAnimationAction : public ActionTask<GameActor> {
 public:
  std::string animationName, addAnimationName, eventName, sendEventName;
  bool isLoop = false, isAddLoop = false, isSpeedControl = false;
  FinishStatus finishStatus = FinishStatus::Success;
  BlackboardParam<float> speed{1.f};
  void DeclareParams(TaskParams& params) override;
};

class SkeletonSetDirectionAction : public ActionTask<GameActor> {
 public:
  FinishStatus finishStatus = FinishStatus::Success;
  void DeclareParams(TaskParams& params) override { params.Optional("finishStatus", finishStatus, kFinishStatusNames); }
  void OnExecute() override;
};

class UnitAnimationAction : public ActionTask<GameActor> {
 public:
  std::string animationName, endAnimationName;
  FinishStatus finishStatus = FinishStatus::Success;
  bool isSpeedControl = false;
  BlackboardParam<float> speed{1.f};
  bool isAttackMotion = false;
  bool animator = false;  // the view had an animator at the last execute
  float length = 0;
  void DeclareParams(TaskParams& params) override;
  void OnExecute() override;
  void OnUpdate() override;
  void OnStop() override;
};

class UnitEventAction : public ActionTask<GameUnit> {
 public:
  std::string eventName;
  void DeclareParams(TaskParams& params) override { params.Add("eventName", eventName); }
  void OnExecute() override;
};

// --- Our own.
// Advances the unit's attack clock and, for a monster, its special clock by
// the step's time; ends at once with finishStatus (Failure by default, so a
// selector goes on).
class UnitClockAction : public ActionTask<GameUnit> {
 public:
  FinishStatus finishStatus = FinishStatus::Failure;
  void DeclareParams(TaskParams& params) override { params.Optional("finishStatus", finishStatus, kFinishStatusNames); }
  void OnExecute() override;
};

// Which clock CheckUnitIntervalCondition reads.
enum class eUnitClock { Attack = 0, Special = 1 };
inline constexpr EnumEntry kUnitClockNames[] = {{"Attack", 0}, {"Special", 1}};

// Attack: the attack clock has reached AttackSpeed. Special: a monster's
// special clock has reached its drawn interval.
class CheckUnitIntervalCondition : public ConditionTask<GameUnit> {
 public:
  eUnitClock clock = eUnitClock::Attack;
  void DeclareParams(TaskParams& params) override { params.Optional("clock", clock, kUnitClockNames); }
  bool OnCheck() override;
};

// A knockback is in progress.
class CheckKnockbackCondition : public ConditionTask<GameUnitModel> {
 public:
  bool OnCheck() override;
};

// A paralysis effect holds the unit.
class CheckParalysisCondition : public ConditionTask<GameUnitModel> {
 public:
  bool OnCheck() override;
};

// Slide time is left: a launch not yet run out, or a push by someone else's slide.
class CheckSlideCondition : public ConditionTask<GameUnitModel> {
 public:
  bool OnCheck() override;
};

// Stores the agent's current target in `target`; success with one.
class StoreTargetAction : public ActionTask<GameActor> {
 public:
  BlackboardParam<Ref<GameActor>> target;
  void DeclareParams(TaskParams& params) override { params.Add("target", target); }
  void OnExecute() override;
};

// Sets `variable` to `value`; success.
class SetFloatAction : public ActionTask<> {
 public:
  BlackboardParam<float> variable;
  float value = 0;
  void DeclareParams(TaskParams& params) override;
  void OnExecute() override;
};

}  // namespace qm
