// The engine service holding the battle's navigation world: it advances the
// world on scaled time after the components' Update and keeps every
// NavMeshAgent's object on its agent. The battle sets the field when it starts:
// engine.Service<NavigationSystem>().SetField(field).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_world.h"

namespace qm {

class NavMeshAgent;

class NavigationSystem : public EngineSystem {
 public:
  NavigationSystem() = default;
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // Builds the world for `field` and moves every NavMeshAgent into it, each
  // at its object's position. On failure the old world stays; the error
  // (also logged) says what and where. Empty on success.
  std::string SetField(const NavField& field, const NavWorldSettings& settings = {});
  NavWorld* world() const { return world_.get(); }

  void OnUpdate(Engine& engine) override;

 private:
  friend class NavMeshAgent;
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);

  std::unique_ptr<NavWorld> world_;
  std::vector<NavMeshAgent*> agents_;  // creation order
};

}  // namespace qm
