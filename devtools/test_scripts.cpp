#include "devtools/test_scripts.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"

namespace qm {

void FollowMouse::Update() {
  InputState* input = Engine::Get().FindService<InputState>();
  if (!input) return;
  const Vector2 at = input->pointerPosition();
  transform().SetPosition({at.x, at.y, 0});
}

bool MoveUpDown::LoadFields(const Fields& fields) {
  velocity = fields.Vec2("velocity", velocity);
  interval = fields.Float("interval", interval);
  return fields.ok();
}

void MoveUpDown::Update() {
  const double dt = Engine::Get().time().deltaTime;
  transform().Translate({velocity.x * float(dt), velocity.y * float(dt), 0});
  if (interval <= 0) return;
  elapsed_ += dt;
  while (elapsed_ >= double(interval) - 1e-9) {  // 90 frames of 1/60 s are 1.5 s
    elapsed_ -= interval;
    velocity = {-velocity.x, -velocity.y};
  }
}

bool PatrolWaypoint::LoadFields(const Fields& fields) {
  StopProbability = fields.Float("StopProbability", StopProbability);
  StopDuration = fields.Float("StopDuration", StopDuration);
  StopDurationVariation = fields.Float("StopDurationVariation", StopDurationVariation);
  return fields.ok();
}

bool TestBehavieor::LoadFields(const Fields& fields) {
  BT = fields.String("BT", BT);
  isTrue = fields.Bool("isTrue", isTrue);
  return fields.ok();
}

void TestBehavieor::Update() {
  InputState* input = Engine::Get().FindService<InputState>();
  if (input && input->pointerHeld()) isTrue = true;
}

}  // namespace qm
