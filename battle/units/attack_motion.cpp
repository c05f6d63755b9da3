/*
 * Times a unit's attack motion and, for melee, moves it to the target and back. OnAttack starts a
 * motion through Begin, CorMotion advances it until it returns false, and OnExit ends it.
 */
#include "battle/units/attack_motion.h"

#include <cmath>

#include "battle/units/game_unit.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/unit_view.h"
#include "foundation/event_message.h"

namespace qm {
namespace {
constexpr float kHalfPi = 1.5707963f;
}

// Fails before changing any field. The time scale must be above 0 because it divides the clip
// length: a 1.2 s clip at scale 2 lasts 0.6 s.
bool AttackMotionData::Begin() {
  GameUnit* u = unit.Get();
  if (!u || !u->UnitView() || !u->Target) return false;
  GameUnitModel* model = u->UnitModel();
  if (!model || !(model->AnimationTimeScale > 0)) return false;
  startPosition = battle::XY(u->position());
  destPosition = startPosition + (battle::XY(u->Target->position()) - startPosition) * MoveNormalize();
  duration = u->UnitView()->GetCurrentAnimationLength() / model->AnimationTimeScale;
  elapsedTime = 0;
  isRunning = true;
  // A motion the unit ran before under the "Move" tag ends here.
  Engine::Get().tasks().StopOwnerTag(u->gameObject(), "Move");
  return true;
}

void AttackMotionData::OnAttack() { Begin(); }

void AttackMotionData::OnExit() {
  isRunning = false;
  GameUnit* u = unit.Get();
  if (!u) return;
  Engine::Get().tasks().StopOwnerTag(u->gameObject(), "Move");
  if (NavAgent2D* agent = u->AIPath()) agent->SetObstacleAvoidanceType(2);
}

void AttackMotionMeleeData::OnAttack() {
  bool started = Begin();
  isAttack = false;
  GameUnit* u = unit.Get();
  target = u ? u->Target : Ref<GameActor>();
  (void)started;
}

// The first half eases out to the destination, the second eases back: at t = 0.25 the unit has
// gone 0.29 of the way, at 0.75 it is 0.71 of the way home. The hit falls in the first step at or
// past 0.5.
bool AttackMotionMeleeData::CorMotion(float deltaTime) {
  GameUnit* u = unit.Get();
  if (!u) return false;
  if (!(elapsedTime < duration)) {
    OnExit();
    return false;
  }
  float t = elapsedTime / duration;
  Vector2 p;
  if (t < 0.5f) {
    p = startPosition + (destPosition - startPosition) * (1 - std::cos(2 * t * kHalfPi));
  } else {
    p = destPosition + (startPosition - destPosition) * std::sin((2 * t - 1) * kHalfPi);
    GameActor* aim = target.Get();
    if (!isAttack && aim && aim->IsAlive()) {
      isAttack = true;
      MessageHandle msg =
          EventMessageManager::CreateMessage("OnAttack", std::make_shared<EventParam<GameActor*>>(aim));
      u->OnEvent(*msg, true);
      // The hit may remove the unit or give it another motion; this one then stops without moving
      // it.
      if (!unit.Get() || !u->UnitModel() || u->UnitModel()->attackMotionData.get() != this) return false;
    }
  }
  u->SetPosition(battle::XY0(p));
  elapsedTime += deltaTime;
  return true;
}

void AttackMotionJumpData::OnAttack() {
  if (Begin())
    if (GameUnit* u = unit.Get()) u->SetAddSortOrder(100);
}

// Only keeps time; it never sets the unit's position.
bool AttackMotionJumpData::CorMotion(float deltaTime) {
  elapsedTime += deltaTime;
  if (elapsedTime < duration) return true;
  OnExit();
  return false;
}

// Takes back the raised sort order that OnAttack gave the unit.
void AttackMotionJumpData::OnExit() {
  AttackMotionData::OnExit();
  if (GameUnit* u = unit.Get()) u->SetAddSortOrder(0);
}

}  // namespace qm
