/*
 * Swaps in a newly built navigation world and, on each fixed step, advances it before the agents
 * sync with the result.
 */
#include "battle/units/battle_navigation.h"

#include <algorithm>

#include "battle/units/nav_agent_2d.h"

namespace qm {

std::string BattleNavigation::SetField(const NavField& field, const NavWorldSettings& settings) {
  NavWorld::BuildResult built = NavWorld::Build(field, settings);
  // A failed build returns here, leaving the old world and its agents in place.
  if (!built.world) return built.error;
  // Agents exit while the old world still exists; the assignment below destroys it.
  for (NavAgent2D* agent : agents_) agent->OnExit();
  agents_.clear();
  world_ = std::move(built.world);
  return {};
}

void BattleNavigation::OnFixedUpdate(Engine& engine) {
  if (!world_) return;
  world_->Update(float(engine.time().fixedDeltaTime));
  // Copy: a sync may end a unit's agent.
  syncing_.assign(agents_.begin(), agents_.end());
  for (NavAgent2D* agent : syncing_) agent->SyncAfterStep();
}

void BattleNavigation::Add(NavAgent2D& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void BattleNavigation::Remove(NavAgent2D& agent) {
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

}  // namespace qm
