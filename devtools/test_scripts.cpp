/*
 * Moves objects each frame from the pointer, a key or elapsed time, and loads the settings of the
 * components that have them. Pointer-driven components fetch the input service on every update and
 * do nothing without it. Move and ClickToMoveTest convert the screen position through the main
 * camera before handing it to a navigation agent.
 */
#include "devtools/test_scripts.h"

#include <cmath>
#include <optional>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_world.h"
#include "engine/render/camera.h"

namespace qm {

void FollowMouse::Update() {
  InputState* input = Engine::Get().FindService<InputState>();
  if (!input) return;
  const Vector2 at = input->pointerPosition();
  transform().SetPosition({at.x, at.y, 0});
}

namespace {

// The pointer's place in the field through the main camera; nullopt without a camera.
std::optional<Vector2> PointerInWorld(const InputState& input) {
  Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  const Vector2 at = input.pointerPosition();
  const Vector3 world = camera->ScreenToWorldPoint({at.x, at.y, 0});
  return Vector2{world.x, world.y};
}

}  // namespace

void Move::Update() {
  NavAgent2D* agent = gameObject().GetComponent<NavAgent2D>();
  InputState* input = Engine::Get().FindService<InputState>();
  if (!agent || !input) return;
  if (input->pointerHeld())
    if (std::optional<Vector2> p = PointerInWorld(*input)) {
      // The path is planned before the warp; the other way round the agent would already stand at
      // the target.
      agent->CalculatePath(*p, path);
      agent->Warp(*p);
    }
  if (input->GetKeyDown(Key::E)) agent->SetVelocity({0, -1});
}

// Solves origin.z + forward.z * along = 0. With origin (2, 3, -10) and forward (0, 0, 1), along is
// 10 and the field point is (2, 3), which FieldToNav then converts.
Vector3 ClickToMoveTest::GroundPoint(Vector2 screen) {
  Camera* camera = Camera::main();
  if (!camera) return {};
  // The field lies in the plane z = 0; the mesh's ground is that plane in its own axes.
  const Vector3 origin = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  const Vector3 forward = camera->transform().forward();
  // A ray almost parallel to the plane would divide by nearly zero.
  if (std::fabs(forward.z) < 1e-6f) return {};
  const float along = -origin.z / forward.z;
  // A negative distance means the plane lies behind the ray's start.
  if (along < 0) return {};
  return FieldToNav({origin.x + forward.x * along, origin.y + forward.y * along});
}

void ClickToMoveTest::Update() {
  // looked_ is kept apart from _agent so that a failed search is not repeated every frame; an
  // agent added after the first update is not picked up.
  if (!looked_) {
    _agent = Ref<NavMeshAgent>(gameObject().GetComponent<NavMeshAgent>());
    looked_ = true;
  }
  NavMeshAgent* component = _agent.Get();
  InputState* input = Engine::Get().FindService<InputState>();
  if (!component || !component->agent() || !input || !input->pointerHeld()) return;
  component->agent()->SetDestination(GroundPoint(input->pointerPosition()));
}

bool MoveUpDown::LoadFields(const Fields& fields) {
  velocity = fields.Vec2("velocity", velocity);
  interval = fields.Float("interval", interval);
  return fields.ok();
}

void MoveUpDown::Update() {
  const double dt = Engine::Get().time().deltaTime;
  transform().Translate({velocity.x * float(dt), velocity.y * float(dt), 0});
  // Zero or less means never turning back; it also keeps the loop below from running forever,
  // since subtracting 0 would never shrink elapsed_.
  if (interval <= 0) return;
  elapsed_ += dt;
  // A long frame may span several intervals, and each one flips the direction. With an interval of
  // 1.5 and 3.2 s elapsed there are two flips, so the direction is unchanged and 0.2 s carries
  // over.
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
