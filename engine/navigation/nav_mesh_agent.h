// The navigation agent as a component: owns a NavAgent in the
// NavigationSystem's world, made at its object's position, and carries the
// object along. Switching the component off switches the agent off. The
// game's 2D navigation bridge puts one on each unit's hidden agent object.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/navigation/nav_agent.h"

namespace qm {

class NavigationSystem;

class NavMeshAgent : public Component {
 public:
  NavMeshAgent() = default;
  explicit NavMeshAgent(const NavAgentSettings& settings) : initialSettings_(settings) {}
  ~NavMeshAgent() override;

  // The agent, for every setting and query; null while the engine has no
  // navigation world.
  NavAgent* agent() const { return agent_.get(); }

  // Warps the agent and moves the object to where it landed. Works while the
  // component is off, placing the agent exactly at `position`.
  bool Warp(Vector3 position);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationSystem;
  // Makes a fresh agent in `world` at the object's position, keeping the
  // current agent's settings.
  void Bind(NavWorld* world);
  // Before the world steps: a transform moved by someone else warps the agent.
  void PullTransform();
  // After the world steps: the object follows the agent.
  void PushTransform();

  NavAgentSettings initialSettings_;
  NavigationSystem* system_ = nullptr;
  std::unique_ptr<NavAgent> agent_;
  Vector3 placed_;  // where this component last put the object
};

}  // namespace qm
