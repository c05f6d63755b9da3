// The navigation world of one battle: the mesh built from the field, path
// queries, and the crowd that moves agents and keeps them apart. The battle
// owns one and advances it on scaled time; units walk through NavAgents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/navigation/nav_field.h"

namespace qm {

class NavAgent;
struct NavAgentSettings;

// The 2D field point (x, y) is the point (x, 0, y) on the mesh's ground plane.
constexpr Vector3 FieldToNav(Vector2 p) { return {p.x, 0, p.y}; }
constexpr Vector2 NavToField(Vector3 p) { return {p.x, p.z}; }

enum class NavPathStatus : int { Complete = 0, Partial = 1, Invalid = 2 };

struct NavPath {
  // From the start point to the path's end, on the ground plane (y = 0).
  std::vector<Vector3> corners;
  NavPathStatus status = NavPathStatus::Invalid;
};

struct NavSample {
  Vector3 position;  // nearest point on the mesh
  NavArea area = NavArea::Walkable;
};

struct NavWorldSettings {
  float cellSize = 0.1f;          // mesh resolution, world units
  float clearance = 0.5f;         // kept free along walls and the ground's edge, world units
  int maxAgents = 128;            // agents that can avoid each other at once
  float maxAgentRadius = 2.0f;    // larger radii are clamped; also sizes the crowd's neighbour grid
  Vector3 placementExtents{1, 1, 1};  // half size of the box searched for the mesh around a point
};

class NavWorld {
 public:
  struct BuildResult {
    std::unique_ptr<NavWorld> world;  // null when the build failed
    std::string error;                // what failed and where
  };

  // Builds the mesh for `field`. A bad field or one with no ground left after
  // walls and clearance gives an error (logged once) and no world.
  static BuildResult Build(const NavField& field, const NavWorldSettings& settings = {});

  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // A new agent standing at `position` (placed on the mesh when it is near
  // enough, else off the mesh). Agents outliving the world read as off the mesh.
  std::unique_ptr<NavAgent> CreateAgent(Vector3 position, const NavAgentSettings& settings);

  // Advances paths and the crowd by `dt` seconds of scaled time. A dt of zero
  // (time scale 0) or less leaves every agent exactly where and as it is.
  void Update(float dt);

  // A path over the areas in `areaMask`. False when either end is too far
  // from the mesh; `path` is then left as it was.
  bool CalculatePath(Vector3 from, Vector3 to, int32_t areaMask, NavPath& path) const;

  // The nearest mesh point within the placement extents that `areaMask` allows.
  bool SamplePosition(Vector3 point, int32_t areaMask, NavSample* hit) const;

  const NavWorldSettings& settings() const;
  int agentCount() const;

  struct Impl;

 private:
  explicit NavWorld(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm
