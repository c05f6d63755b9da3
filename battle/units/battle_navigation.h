// The battle's navigation world, stepped on the engine's fixed step rather
// than the frame, so units walk the same way at every frame rate. Owns the
// mesh built from the field and keeps every unit's 2D agent bridge in step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_world.h"

namespace qm {

class NavAgent2D;

class BattleNavigation : public EngineSystem {
 public:
  static BattleNavigation& Get() { return Engine::Get().Service<BattleNavigation>(); }

  // Builds the world for the field; empty on success, else what is wrong.
  // Agents made before keep the old world until their unit enters again.
  std::string SetField(const NavField& field, const NavWorldSettings& settings = {});
  NavWorld* world() const { return world_.get(); }

  void OnFixedUpdate(Engine& engine) override;

 private:
  friend class NavAgent2D;
  void Add(NavAgent2D& agent);
  void Remove(NavAgent2D& agent);

  std::unique_ptr<NavWorld> world_;
  std::vector<NavAgent2D*> agents_;  // in the order they entered
  std::vector<NavAgent2D*> syncing_;  // the step's copy of agents_, storage reused
};

}  // namespace qm
