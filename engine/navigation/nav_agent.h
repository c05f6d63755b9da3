// One walker on the navigation mesh: settings, destination, path and motion,
// advanced by its NavWorld. The battle's 2D navigation bridge drives one per
// unit; positions are on the ground plane (y = 0), a y given in is ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_world.h"

namespace qm {

// None means the agent neither avoids others nor is avoided by them.
enum class NavAvoidance : int { None = 0, LowQuality = 1, MediumQuality = 2, GoodQuality = 3, HighQuality = 4 };

struct NavAgentSettings {
  float speed = 3.5f;          // world units per second
  float angularSpeed = 120;    // degrees per second; kept for the owner, the mesh never turns an agent
  float acceleration = 8;      // world units per second squared, also used to brake
  float stoppingDistance = 0;  // the agent stops this far from the end of its path
  bool autoBraking = true;     // slow down so as to stop at the stopping distance
  float radius = 0.5f;
  float height = 2.0f;
  NavAvoidance avoidance = NavAvoidance::HighQuality;
  // 0..99, lower is more important: a less important agent pushes itself
  // harder out of its neighbours' way (0 not at all). Avoidance itself and
  // the shoving apart of overlapping agents treat every agent alike.
  int32_t priority = 50;
  int32_t areaMask = kNavMaskAll;  // areas the agent may walk on
  bool autoRepath = true;         // replan when the path stops fitting the area mask
};

class NavAgent {
 public:
  ~NavAgent();
  NavAgent(const NavAgent&) = delete;
  NavAgent& operator=(const NavAgent&) = delete;

  // --- Settings. Out-of-range values are clamped (speeds and distances to
  // >= 0, priority to 0..99, radius to the world's maximum).
  const NavAgentSettings& settings() const;
  float speed() const;
  void SetSpeed(float speed);
  float angularSpeed() const;
  void SetAngularSpeed(float degreesPerSecond);
  float acceleration() const;
  void SetAcceleration(float acceleration);
  float stoppingDistance() const;
  void SetStoppingDistance(float distance);
  bool autoBraking() const;
  void SetAutoBraking(bool on);
  float radius() const;
  void SetRadius(float radius);
  float height() const;
  void SetHeight(float height);
  NavAvoidance obstacleAvoidanceType() const;
  void SetObstacleAvoidanceType(NavAvoidance type);
  int32_t avoidancePriority() const;
  void SetAvoidancePriority(int32_t priority);
  int32_t areaMask() const;
  void SetAreaMask(int32_t mask);
  bool autoRepath() const;
  void SetAutoRepath(bool on);

  // A disabled agent is out of the simulation: it does not move, is not on
  // the mesh, has no path and no velocity, and others walk through it.
  bool enabled() const;
  void SetEnabled(bool on);

  // --- Destination and path.
  // The last destination given, on the mesh; all components +infinity until
  // one is set. Warp, ResetPath and disabling keep it.
  Vector3 destination() const;
  // Plans a path at once to the mesh point nearest `target`; an agent already
  // within its stopping distance of it arrives at once (no path, standing).
  // False (and nothing changes) when the agent is disabled or off the mesh, or
  // the target is too far from any area the agent may use.
  bool SetDestination(Vector3 target);
  // True while a replan waits for the next world update.
  bool pathPending() const;
  // The path no longer fits the area mask (it stays stale without auto-repath).
  bool isPathStale() const;
  bool hasPath() const;
  NavPathStatus pathStatus() const;  // of the last path planned; Invalid before any
  // Along the path to its end; 0 without a path or when disabled, +infinity
  // while a replan is pending.
  float remainingDistance() const;
  // The current path's corners from the agent to the path's end.
  NavPath path() const;
  // Drops the path; the agent brakes to a stop. The destination is kept.
  void ResetPath();
  // Plans without following. False (and `path` untouched) when the agent is
  // disabled or off the mesh or no path can start.
  bool CalculatePath(Vector3 target, NavPath& path) const;
  // Holds the agent on its path (braking) while true; the path is kept.
  bool isStopped() const;
  void SetStopped(bool stopped);

  // --- Motion.
  // Moves the agent to the mesh point nearest `position`, dropping its path
  // and velocity. While disabled it always succeeds and takes the point as
  // given, on or off the mesh. False when enabled and nothing is near enough.
  bool Warp(Vector3 position);
  bool isOnNavMesh() const;
  Vector3 velocity() const;
  // Overrides the current velocity; the agent then steers and brakes from it.
  // Ignored while disabled or off the mesh.
  void SetVelocity(Vector3 velocity);
  // Where the simulation has the agent.
  Vector3 nextPosition() const;
  // Moves the simulated agent along the mesh towards `position` (taken as
  // given while disabled).
  void SetNextPosition(Vector3 position);
  // The position the owner shows: follows nextPosition while updatePosition
  // is on, stays put while it is off, and catches up when it is switched on.
  // Units read it all through a step, so it is kept at hand.
  Vector3 position() const { return shown_; }
  bool updatePosition() const;
  void SetUpdatePosition(bool on);

  struct State;

 private:
  friend class NavWorld;
  NavAgent(NavWorld::Impl* world, Vector3 position, const NavAgentSettings& settings);

  bool Active() const;  // in the world, enabled and on the mesh
  void Place(Vector3 position);
  void JoinCrowd();
  void LeaveCrowd();
  void SyncCrowdParams();
  void PlanPath();
  void Arrive();
  void ClearPath();
  float Corners(std::vector<Vector3>* corners, int maxCorners = 0, bool* complete = nullptr) const;
  void SlideTo(Vector3 target);  // along the mesh, for moves the agent makes itself
  void StepBeforeCrowd(float dt);
  void StepAfterCrowd();
  void Detach();

  NavWorld::Impl* world_;
  std::unique_ptr<State> s_;
  Vector3 shown_;  // position()
};

}  // namespace qm
