// Small components developers place on objects of test scenes to try
// movement and input; no game code refers to them.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

class Fields;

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
