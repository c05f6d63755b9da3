// How a unit's body moves while it attacks: the melee lunge half-way to its
// target and back (firing the attack at the turn), the jump that lifts its
// drawing order, and the plain kind that moves nothing.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qm {

class GameActor;
class GameUnit;

class AttackMotionData {
 public:
  explicit AttackMotionData(GameUnit& unit) : unit(&unit) {}
  virtual ~AttackMotionData() = default;

  Ref<GameUnit> unit;
  float duration = 0;
  float elapsedTime = 0;
  Vector2 startPosition;
  Vector2 destPosition;
  bool isRunning = false;

  virtual float MoveNormalize() const = 0;
  virtual bool CanKnockback() const { return true; }
  // Starts a motion for the unit's current target. At an animation scale of
  // 0 or less nothing starts, so a paralysed attacker cannot hang in a lunge.
  virtual void OnAttack();
  // One step of the motion; false when it ended.
  virtual bool CorMotion(float deltaTime) = 0;
  virtual void OnExit();
  bool IsRunning() const { return isRunning; }
  // The unit steps a running motion on the battle's fixed step, so a lunge
  // plays the same steps at any frame rate.
  void Step(float deltaTime) {
    if (isRunning) CorMotion(deltaTime);
  }

 protected:
  // The base start; false when nothing started.
  bool Begin();
};

class AttackMotionNormalData : public AttackMotionData {
 public:
  using AttackMotionData::AttackMotionData;
  float MoveNormalize() const override { return 0; }
  void OnAttack() override {}
  bool CorMotion(float) override { return false; }
};

class AttackMotionMeleeData : public AttackMotionData {
 public:
  using AttackMotionData::AttackMotionData;
  bool isAttack = false;
  Ref<GameActor> target;
  float MoveNormalize() const override { return 0.5f; }
  void OnAttack() override;
  bool CorMotion(float deltaTime) override;
};

class AttackMotionJumpData : public AttackMotionData {
 public:
  using AttackMotionData::AttackMotionData;
  float MoveNormalize() const override { return 1; }
  bool CanKnockback() const override { return false; }
  void OnAttack() override;
  bool CorMotion(float deltaTime) override;
  void OnExit() override;
};

}  // namespace qm
