// Small fields and stepping helpers shared by the navigation tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_world.h"

namespace qm::navtest {

inline constexpr float kFrame = 1.0f / 60.0f;

// A 10 x 10 band with a wall up its middle from the bottom edge to y = 2,
// so going from the left half to the right half means walking over its top.
inline NavField WallField() {
  NavField field;
  field.band = {-5, -5, 10, 10};
  field.AddWall(Rect{-0.5f, -5, 1, 7});
  return field;
}

inline NavField OpenField() {
  NavField field;
  field.band = {-5, -5, 10, 10};
  return field;
}

inline std::unique_ptr<NavWorld> BuildWorld(const NavField& field, const NavWorldSettings& settings = {}) {
  NavWorld::BuildResult built = NavWorld::Build(field, settings);
  EXPECT_TRUE(built.world) << built.error;
  return std::move(built.world);
}

// Steps until `done` holds or `maxFrames` have run; returns the frames run.
inline int StepUntil(NavWorld& world, int maxFrames, const std::function<bool()>& done, float dt = kFrame) {
  for (int frame = 1; frame <= maxFrames; ++frame) {
    world.Update(dt);
    if (done()) return frame;
  }
  return maxFrames;
}

// Distance from a ground-plane point to a field rectangle (0 inside it).
inline float DistanceToRect(const Rect& r, Vector3 p) {
  const float dx = std::max({r.xMin() - p.x, 0.0f, p.x - r.xMax()});
  const float dy = std::max({r.yMin() - p.z, 0.0f, p.z - r.yMax()});
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace qm::navtest
