// Position and rotation shakes: a random zig-zag of offsets around where the
// target stood, shrinking to nothing when fading out. Built by TweenSystem.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace qm {

class Random;

struct ShakeSettings {
  float duration = 1;
  Vector3 strength{1, 1, 0};  // largest offset per axis (world units or degrees)
  int vibrato = 10;           // direction changes per second
  float randomness = 90;      // degrees a new direction may stray from straight back
  bool snapping = false;      // round offsets to whole units
  bool fadeOut = true;        // offsets shrink linearly to zero
};

// The offsets the shake passes through, evenly spaced in time, starting and
// ending at zero. Position shakes stay in the x-y plane; rotation shakes also
// swing about z (the axis a 2D widget turns on).
std::vector<Vector3> MakeShakePath(const ShakeSettings& settings, Random& random, bool rotation);
// The offset at eased progress `e` (clamped to [0, 1]), straight between points.
Vector3 SampleShakePath(const std::vector<Vector3>& path, float e);

// A tween that offsets a Vector3 property (local position or local Euler
// angles) from the value it had when the shake started.
class ShakeTween : public TweenCore {
 public:
  std::type_index valueType() const override { return typeid(void); }
  void Startup() override;
  void Apply(float e) override;

  ShakeSettings settings;
  bool rotation = false;
  Random* random = nullptr;
  std::function<Vector3()> getter;
  std::function<void(Vector3)> setter;  // receives origin + offset
  std::function<Quaternion()> getRotation;  // rotation shakes compose on the original rotation
  std::function<void(Quaternion)> setRotation;

 private:
  Vector3 origin_;
  Quaternion originRotation_;
  std::vector<Vector3> path_;
};

}  // namespace qm
