// The castle AI's three states. Each is made once, on its first request, and
// kept for the battle, so fields not set again on entry keep their value
// from the previous visit (the frame counter, the last aim point).
#pragma once

#include <memory>
#include <vector>

#include "battle/flow/ai/castle_ai_action_data.h"
#include "battle/flow/ai/castle_ai_condition_data.h"
#include "battle/flow/ai/dungeon_castle_ai.h"
#include "engine/core/ref.h"
#include "foundation/finite_state.h"

namespace qm {

class GameActor;
class GameUnit;
struct RaycastHit2D;

// The AI's clock: scaled seconds of the fixed step it runs on.
float CastleAITime();

class CastleAIState : public FiniteState<DungeonCastleAI> {
 public:
  std::vector<CastleAISlot*> ShotControllers;
  DungeonCastleAI* Owner = nullptr;
  int curFrame = 0;
  float elapsedTime = 0;

  void Init(FiniteStateMachine<DungeonCastleAI>* machine) override;
  void OnEnter() override;
  // Steps between checks.
  virtual float UpdateFrame() const = 0;
  // Counts a step; true on every UpdateFrame-th.
  virtual bool IsUpdate();
  // The current slot's pull per world unit of drag; 0 without a slot.
  float MaxSpeed() const;
};

class CastleAIState_Ready : public CastleAIState {
 public:
  class Strategy {
   public:
    virtual ~Strategy() = default;
    eTeamType teamType = eTeamType::None;
    virtual bool IsNextState() const = 0;
    virtual void SetNextComplete() {}
    void SetTeamType(eTeamType team) { teamType = team; }
  };
  // Waits for a drawn amount of mana.
  class MPStrategy : public Strategy {
   public:
    explicit MPStrategy(eTeamType team);
    float startTime = 0;
    float changeDuration = 30;
    float readyMP = 0;
    bool IsNextState() const override;
    void SetNextComplete() override { readyMP = 0; }
    // A drawn index of the probability list + 1 + a draw in [0, 1], in 0 to 10.
    void ReflashMP();
  };
  // Leaves at once when a unit hitting the AI's castle is under a turret's fire.
  class CastleTargetStrategy : public Strategy {
   public:
    bool IsNextState() const override;
  };

  std::unique_ptr<MPStrategy> mpStrategy;
  std::unique_ptr<CastleTargetStrategy> castleTargetStrategy;
  float duration = 0.5f;

  void Init(FiniteStateMachine<DungeonCastleAI>* machine) override;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  float UpdateFrame() const override { return 10; }
};

class CastleAIState_Select : public CastleAIState {
 public:
  // Scaled seconds, and mana, after which any payable card will do.
  static constexpr float FallbackSeconds = 6.f;
  static constexpr float FallbackMana = 5.f;

  std::unique_ptr<CastleAIConditionData> ConditionData;

  void Init(FiniteStateMachine<DungeonCastleAI>* machine) override;
  void OnEnter() override;
  void OnUpdate() override;
  float UpdateFrame() const override { return 10; }
};

class CastleAIState_Shot : public CastleAIState {
 public:
  std::unique_ptr<CastleAIActionData> ActionData;
  float duration = 0.5f;
  Ref<GameActor> Shooter;
  const qm::TablePvPActionData* TablePvPActionData = nullptr;
  Ref<GameActor> Target;
  Vector3 startPosition;
  Vector3 _targetPosition;
  bool isCushion = false;
  float randomAddAngle = 0;

  void Init(FiniteStateMachine<DungeonCastleAI>* machine) override;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  float UpdateFrame() const override { return 1; }

  GameUnit* ShooterUnit() const;
  GameUnit* TargetUnit() const;
  // The aim point: afresh each step while the target lives and no bank shot
  // was found, else the last one. A point the slot would refuse to launch at
  // (a lead or an angle error past the slot's line) gives way to the
  // target's own position, and that to the last launchable point.
  Vector3 targetPosition();
  // The target, or a bank point off a side wall when the straight path is blocked.
  Vector3 CheckTargetPosition(Vector3 target);
  // Whether a bank shot at `angle` degrees reaches the target; its wall point goes to `point`.
  bool CheckTarget(float angle, Vector3 origin, float radius, Vector3& point) const;
  // Leads a moving unit target by the time the shot takes to get there.
  Vector3 CheckPredictionPosition(Vector3 point) const;
  // Turns the point about the world origin by this shot's angle error.
  Vector3 ConvertAngle(Vector3 point) const;
  // The finger position whose pull launches at `aim`.
  Vector3 ConvertDragPosition(Vector3 aim) const;
  // The pull the slot holds when the drag from `press` aimed at `aim` ends.
  Vector2 FinalPull(Vector3 press, Vector3 aim) const;
  // Whether the current slot launches when aimed at `aim` from `press`.
  bool IsLaunchable(Vector3 press, Vector3 aim) const;

 private:
  Vector3 DragPoint(Vector3 press, Vector3 aim) const;
  float Radius() const;
  bool IsTargetHit(const RaycastHit2D& hit) const;
};

}  // namespace qm
