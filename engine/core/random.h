// The one seedable random source of the game, so a seed reproduces a run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace qm {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { SetSeed(seed); }
  void SetSeed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  uint64_t NextU64();
  // In [0, 1], both ends included.
  float Value();
  // In [min, max], both ends included.
  float Range(float min, float max);
  // In [min, max), the maximum excluded; `min` when max <= min.
  int Range(int min, int max);
  // Uniform inside the unit circle / sphere.
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  // A 36-character version-4 UUID text, lower-case hex.
  std::string NewGuid();

 private:
  uint64_t state_[4] = {};
  uint64_t seed_ = 1;
};

}  // namespace qm
