/*
 * Ties a game object to an agent in the navigation world, converting between field and navigation
 * coordinates wherever a position or velocity crosses over. OnEnter creates the agent from the
 * stored settings and registers this component with BattleNavigation; OnExit undoes both. In
 * between, SyncAfterStep moves the object to its agent, or brings the agent back when the object
 * has been moved far away. Without an agent, setters do nothing and getters return an empty value
 * or the stored setting.
 */
#include "battle/units/nav_agent_2d.h"

#include <cmath>
#include <cstring>

#include "battle/units/battle_navigation.h"
#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"

namespace qm {

NavAgent2D::~NavAgent2D() {
  // TryGet and FindService allow for an engine or a navigation service that is already gone at
  // destruction.
  if (Engine* engine = Engine::TryGet())
    if (auto* nav = engine->FindService<BattleNavigation>()) nav->Remove(*this);
}

void NavAgent2D::OnEnter() {
  // Drops any earlier agent first, so entering twice does not leave two. Without a navigation
  // world no agent is made, yet isInit is still set.
  OnExit();
  BattleNavigation& nav = BattleNavigation::Get();
  if (NavWorld* world = nav.world()) {
    Vector3 p = transform().position();
    NavAgentSettings s;
    s.speed = _speed;
    s.angularSpeed = _angularSpeed;
    s.acceleration = _acceleration;
    s.stoppingDistance = _stoppingDistance;
    s.autoBraking = _autoBraking;
    s.radius = _radius;
    s.avoidance = NavAvoidance(_quality);
    s.priority = _priority;
    s.autoRepath = _autoRepath;
    s.height = 0.1f;
    s.areaMask = _areaMask;
    agent_ = world->CreateAgent(FieldToNav({p.x, p.y}), s);
    // Quality 0 means the agent exists but is switched off; it is then warped to the object's
    // place.
    agent_->SetEnabled(_quality != 0);
    if (_quality == 0) agent_->Warp(FieldToNav({p.x, p.y}));
    nav.Add(*this);
  }
  isInit = true;
}

void NavAgent2D::OnExit() {
  if (!agent_) return;
  if (auto* nav = Engine::Get().FindService<BattleNavigation>()) nav->Remove(*this);
  agent_.reset();
}

Vector2 NavAgent2D::destination() const {
  if (!agent_) return {};
  return NavToField(agent_->destination());
}

void NavAgent2D::SetDestinationValue(Vector2 target) {
  if (!agent_) return;
  if (!std::isfinite(target.x) || !std::isfinite(target.y)) return;
  // An enabled agent that has left the mesh is first put back at the object's position, so the
  // destination is set from there.
  if (agent_->enabled() && !agent_->isOnNavMesh()) {
    SetRadius(_radius);
    agent_->SetHeight(0.1f);
    Vector3 p = transform().position();
    agent_->Warp(FieldToNav({p.x, p.y}));
  }
  agent_->SetDestination(FieldToNav(target));
}

void NavAgent2D::SetDestination(Vector2 target) {
  // Comes first because setting the avoidance can also switch a disabled agent back on.
  // SetDestinationValue alone leaves avoidance as it is.
  SetObstacleAvoidanceType(int(NavAvoidance::MediumQuality));
  SetDestinationValue(target);
}

Vector2 NavAgent2D::velocity() const { return agent_ ? NavToField(agent_->velocity()) : Vector2{}; }

void NavAgent2D::SetVelocity(Vector2 v) {
  if (!agent_) return;
  // The warp comes first, so the velocity is applied from truePosition().
  Warp(truePosition());
  agent_->SetVelocity(FieldToNav(v));
}

void NavAgent2D::Warp(Vector2 position) {
  if (!agent_ || !std::isfinite(position.x) || !std::isfinite(position.y)) return;
  if (agent_->Warp(FieldToNav(position))) {
    // The object goes where the agent really landed, which may differ from the point asked for,
    // and keeps its own z. A failed warp leaves the object where it was.
    Vector2 landed = NavToField(agent_->position());
    Vector3 p = transform().position();
    transform().SetPosition({landed.x, landed.y, p.z});
  }
}

bool NavAgent2D::CalculatePath(Vector2 target, NavPath2D& path) const {
  if (!agent_) return false;
  NavPath found;
  // On failure the caller's path is left untouched. On success its corners are replaced, and its
  // status should be read as well as the return value.
  if (!agent_->CalculatePath(FieldToNav(target), found)) return false;
  path.corners.clear();
  for (const Vector3& c : found.corners) path.corners.push_back(NavToField(c));
  path.status = found.status;
  return true;
}

int NavAgent2D::obstacleAvoidanceType() const { return agent_ ? int(agent_->obstacleAvoidanceType()) : 0; }

void NavAgent2D::SetObstacleAvoidanceType(int quality) {
  if (!agent_) return;
  _quality = quality;
  bool on = quality != 0;
  if (on && !agent_->enabled()) {
    // Switching back on: the agent starts where the unit stands.
    Vector3 p = transform().position();
    agent_->SetEnabled(true);
    agent_->Warp(FieldToNav({p.x, p.y}));
  } else if (!on && agent_->enabled()) {
    // Read before switching off, so the agent can be put back on the same spot afterwards.
    Vector2 here = NavToField(agent_->position());
    agent_->SetEnabled(false);
    agent_->Warp(FieldToNav(here));
  }
  agent_->SetObstacleAvoidanceType(NavAvoidance(quality));
}

int NavAgent2D::avoidancePriority() const { return agent_ ? agent_->avoidancePriority() : _priority; }

void NavAgent2D::SetAvoidancePriority(int priority) {
  if (!agent_) return;
  // Stored as well as applied, so an agent made by a later OnEnter starts with it. Radius and
  // quality work the same way.
  _priority = priority;
  agent_->SetAvoidancePriority(priority);
}

float NavAgent2D::radius() const { return agent_ ? agent_->radius() : _radius; }

void NavAgent2D::SetRadius(float radius) {
  if (!agent_) return;
  _radius = radius;
  agent_->SetRadius(radius);
}

float NavAgent2D::speed() const { return agent_ ? agent_->speed() : 0; }
// Changes the live agent only: _speed is not touched, so the next OnEnter starts from the stored
// speed again. SetAreaMask behaves alike.
void NavAgent2D::SetSpeed(float speed) {
  if (agent_ && std::isfinite(speed)) agent_->SetSpeed(speed);
}
int NavAgent2D::areaMask() const { return agent_ ? agent_->areaMask() : 0; }
void NavAgent2D::SetAreaMask(int mask) {
  if (agent_) agent_->SetAreaMask(mask);
}
float NavAgent2D::remainingDistance() const {
  // Also 0 for a disabled agent, so 0 alone does not prove arrival.
  return agent_ && agent_->enabled() ? agent_->remainingDistance() : 0;
}
bool NavAgent2D::pathPending() const { return agent_ && agent_->pathPending(); }
bool NavAgent2D::hasPath() const { return agent_ && agent_->hasPath(); }
float NavAgent2D::stoppingDistance() const { return agent_ ? agent_->stoppingDistance() : 0; }
bool NavAgent2D::isOnNavMesh() const { return agent_ && agent_->isOnNavMesh(); }
void NavAgent2D::ResetPath() {
  if (agent_) agent_->ResetPath();
}

NavPath2D NavAgent2D::path() const {
  NavPath2D out;
  if (!agent_) return out;
  NavPath p = agent_->path();
  for (const Vector3& c : p.corners) out.corners.push_back(NavToField(c));
  out.status = p.status;
  return out;
}

// Arrival needs a settled path, a remaining distance within the stopping distance, and either no
// path or no movement. With a stopping distance of 0.5, an agent 0.4 away that still has a path
// and is moving has not arrived.
bool NavAgent2D::HasNavMeshAgentReachedDestination() const {
  if (!agent_ || !agent_->isOnNavMesh() || agent_->pathPending()) return false;
  if (agent_->remainingDistance() > agent_->stoppingDistance()) return false;
  Vector3 v = agent_->velocity();
  return !agent_->hasPath() || (v.x == 0 && v.y == 0 && v.z == 0);
}

void NavAgent2D::SyncAfterStep() {
  if (!agent_ || !enabled()) return;
  Vector2 at = NavToField(agent_->position());
  Transform& t = transform();
  Vector3 p = t.position();
  // A unit standing still: the last sync put the object exactly on its agent
  // and nothing has moved either since, so placing it again changes nothing.
  const Vector3 placed{at.x, at.y, p.z};
  // Compares bytes, so even a change from 0 to -0 counts as a move. The version catches changes to
  // the transform that the position alone would not show.
  if (synced_ && t.version() == syncedVersion_ && std::memcmp(&placed, &syncedPlace_, sizeof placed) == 0 &&
      std::memcmp(&p, &syncedPlace_, sizeof p) == 0)
    return;
  // Cleared here so that the early return below cannot leave an old sync marked as current.
  synced_ = false;
  float dx = p.x - at.x, dy = p.y - at.y;
  float off = std::sqrt(dx * dx + dy * dy);
  // Most units stand on their agent: only one that is off it needs its
  // collider's size (a unit without a collider is never put back).
  Collider2D* collider = off > 0 ? gameObject().GetComponent<Collider2D>() : nullptr;
  if (collider) {
    Bounds b = collider->bounds();
    // Twice the larger extent: extents of 0.3 and 0.5 give a limit of 1. An object 1.2 away keeps
    // its place and the agent comes to it; one 0.8 away is moved back onto its agent.
    float limit = 2 * std::max(b.extents.x, b.extents.y);
    if (off > limit && collider->enabled()) {
      // Moved by someone else: the agent comes back under the object.
      agent_->ResetPath();
      agent_->Warp(FieldToNav({p.x, p.y}));
      return;
    }
  }
  t.SetPosition(placed);
  synced_ = true;
  syncedPlace_ = placed;
  // Read after SetPosition, so the version covers this component's own move.
  syncedVersion_ = t.version();
}

// A missing field keeps the member's present value. A live agent is not changed; the values are
// used at the next OnEnter.
bool NavAgent2D::LoadFields(const Fields& fields) {
  _speed = fields.Float("speed", _speed);
  _acceleration = fields.Float("acceleration", _acceleration);
  _stoppingDistance = fields.Float("stoppingDistance", _stoppingDistance);
  _radius = fields.Float("radius", _radius);
  _quality = fields.Int("quality", _quality);
  _priority = fields.Int("priority", _priority);
  _areaMask = fields.Int("areaMask", _areaMask);
  return true;
}

}  // namespace qm
