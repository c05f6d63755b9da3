#include "engine/navigation/navigation_system.h"

#include <algorithm>

#include "engine/navigation/nav_mesh_agent.h"

namespace qm {

NavigationSystem::~NavigationSystem() {
  // Components may outlive the service at shutdown; they turn inert.
  for (NavMeshAgent* agent : agents_) {
    agent->agent_.reset();
    agent->system_ = nullptr;
  }
}

std::string NavigationSystem::SetField(const NavField& field, const NavWorldSettings& settings) {
  NavWorld::BuildResult built = NavWorld::Build(field, settings);
  if (!built.world) return built.error;
  // Agents move over before the old world goes, so none dangles.
  for (NavMeshAgent* agent : agents_) agent->Bind(built.world.get());
  world_ = std::move(built.world);
  return {};
}

void NavigationSystem::OnUpdate(Engine& engine) {
  if (!world_) return;
  for (NavMeshAgent* agent : agents_) agent->PullTransform();
  world_->Update(float(engine.time().deltaTime));
  for (NavMeshAgent* agent : agents_) agent->PushTransform();
}

void NavigationSystem::Register(NavMeshAgent& agent) {
  agents_.push_back(&agent);
  agent.Bind(world_.get());
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

}  // namespace qm
