/*
 * Ties a scene object's transform to an agent in a NavWorld. PullTransform hands outside moves of
 * the object to the agent, and PushTransform writes the agent's position back. Both rely on
 * placed_, the position last written, to tell the two apart.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include "engine/navigation/navigation_system.h"

namespace qm {

NavMeshAgent::~NavMeshAgent() {
  if (system_) system_->Unregister(*this);
}

void NavMeshAgent::Awake() {
  system_ = &Engine::Get().Service<NavigationSystem>();
  system_->Register(*this);
}

void NavMeshAgent::OnEnable() {
  if (!agent_) return;
  // Placed where the object stands now, which may have moved while off.
  agent_->Warp(transform().position());
  agent_->SetEnabled(true);
  PushTransform();
}

void NavMeshAgent::OnDisable() {
  if (agent_) agent_->SetEnabled(false);
}

void NavMeshAgent::OnDestroy() {
  if (system_) system_->Unregister(*this);
  // Cleared so the destructor does not unregister a second time.
  system_ = nullptr;
  agent_.reset();
}

void NavMeshAgent::Bind(NavWorld* world) {
  // Copied by value, since the reset below destroys the agent that owns them.
  const NavAgentSettings settings = agent_ ? agent_->settings() : initialSettings_;
  agent_.reset();
  if (!world) return;
  agent_ = world->CreateAgent(transform().position(), settings);
  agent_->SetEnabled(isActiveAndEnabled());
  PushTransform();
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (!agent_ || !agent_->Warp(position)) return false;
  transform().SetPosition(agent_->position());
  // Records the agent's point, not the requested one, so the next pull sees no outside move.
  placed_ = agent_->position();
  return true;
}

void NavMeshAgent::PullTransform() {
  if (!agent_ || !isActiveAndEnabled()) return;
  // A small tolerance: positions read back through a parent's matrix wobble.
  constexpr float kMovedBySomeoneElse = 1e-4f;
  const Vector3 now = transform().position();
  // If the warp fails, placed_ keeps its old value.
  if (Vector3::Distance(now, placed_) > kMovedBySomeoneElse) Warp(now);
}

void NavMeshAgent::PushTransform() {
  if (!agent_ || !isActiveAndEnabled() || !agent_->updatePosition()) return;
  transform().SetPosition(agent_->position());
  placed_ = agent_->position();
}

}  // namespace qm
