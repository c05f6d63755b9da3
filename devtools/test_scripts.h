// Small components developers place on objects of test scenes to try
// movement and input; no game code refers to them.
#pragma once

#include <string>

#include "battle/units/nav_agent_2d.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

class Fields;
class NavMeshAgent;

// Each frame the object stands at the pointer's screen position, unconverted.
class FollowMouse : public Component {
 protected:
  void Update() override;
};

// Moves by `velocity` a second and turns back every `interval` seconds,
// first after one interval.
class MoveUpDown : public Component {
 public:
  Vector2 velocity{0, 1};
  float interval = 1.5f;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Update() override;

 private:
  double elapsed_ = 0;
};

// Drives the object's 2D navigation agent (none: nothing) from the
// pointer: while it is held the agent plans a path to the pointer's place
// in the field and is warped there; the E key stops it with a velocity of
// (0, -1). The engine's pointer has one button, so the secondary button's
// steer-to branch has nothing to read.
class Move : public Component {
 public:
  NavPath2D path;

 protected:
  void Update() override;
};

// While the pointer is held the object's navigation agent walks to where a
// ray from the main camera through the pointer meets the field's ground
// plane (the navigation mesh's), or to the origin when it misses.
class ClickToMoveTest : public Component {
 public:
  // The point the ray gives for a screen position; the origin on a miss.
  static Vector3 GroundPoint(Vector2 screen);

 protected:
  void Update() override;

 private:
  Ref<NavMeshAgent> _agent;
  bool looked_ = false;
};

// A marker without behaviour.
class NavTest : public Component {};

// A marker carrying the settings of a patrol stop; no behaviour of its own.
class PatrolWaypoint : public Component {
 public:
  float StopProbability = 0.5f;
  float StopDuration = 3;
  float StopDurationVariation = 2;
  bool LoadFields(const Fields& fields) override;
};

// Becomes true while the primary button is held; nothing sets it back.
class TestBehavieor : public Component {
 public:
  std::string BT;  // the behaviour graph the scene names
  bool isTrue = false;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Update() override;
};

}  // namespace qm
