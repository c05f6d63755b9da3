// The 2D navigation agent of a unit: owns a hidden agent on the battle's
// navigation mesh from the unit's entry to its exit, mirrors its settings and
// queries in 2D ((x, y) is the mesh point (x, 0, y)), and keeps the unit's
// object and the agent together: an agent that drifted too far is put back.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/navigation/nav_agent.h"

namespace qm {

struct NavPath2D {
  std::vector<Vector2> corners;
  NavPathStatus status = NavPathStatus::Invalid;
};

// The mesh areas a unit may use, as bit flags.
namespace NavMeshAreaFlag {
inline constexpr int NotWalkable = 0;
inline constexpr int Walkable = 1;
inline constexpr int Jump = 4;
inline constexpr int Ready = 8;
}  // namespace NavMeshAreaFlag

class NavAgent2D : public Component {
 public:
  ~NavAgent2D() override;

  float _speed = 3.5f;
  float _angularSpeed = 120;
  float _acceleration = 8;
  float _stoppingDistance = 0;
  bool _autoBraking = true;
  float _radius = 0.5f;
  int _quality = 0;
  int _priority = 50;
  bool _autoRepath = true;
  int _areaMask = 0;
  bool isInit = false;

  // Makes the hidden agent at the object's position (none without a mesh).
  void OnEnter();
  // Drops the hidden agent.
  void OnExit();
  NavAgent* agent() const { return agent_.get(); }

  Vector2 destination() const;
  // Re-places an agent that is off the mesh at the unit's own position
  // first (a fresh agent's destination is infinite and it may stand off
  // the mesh), then sets the destination.
  void SetDestinationValue(Vector2 target);
  // Medium-quality avoidance, then the destination.
  void SetDestination(Vector2 target);
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  Vector2 truePosition() const { return agent_ ? NavToField(agent_->position()) : Vector2{}; }
  void Warp(Vector2 position);
  bool CalculatePath(Vector2 target, NavPath2D& path) const;
  int obstacleAvoidanceType() const;
  void SetObstacleAvoidanceType(int quality);
  int avoidancePriority() const;
  void SetAvoidancePriority(int priority);
  float radius() const;
  void SetRadius(float radius);
  float speed() const;
  void SetSpeed(float speed);
  int areaMask() const;
  void SetAreaMask(int mask);
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  float stoppingDistance() const;
  bool isOnNavMesh() const;
  void ResetPath();
  NavPath2D path() const;
  bool HasNavMeshAgentReachedDestination() const;

  // After each navigation step: the object follows the agent, and a stuck
  // agent (further off than twice the collider's larger half size, or 2) is
  // put back under the object and loses its path.
  void SyncAfterStep();

  bool LoadFields(const Fields& fields) override;

 protected:
  void OnDestroy() override { OnExit(); }

 private:
  std::unique_ptr<NavAgent> agent_;
  // Where the last sync put the object and the transform's version right
  // after (SyncAfterStep).
  bool synced_ = false;
  Vector3 syncedPlace_;
  uint32_t syncedVersion_ = 0;
};

}  // namespace qm
