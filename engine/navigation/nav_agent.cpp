#include "engine/navigation/nav_agent.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/navigation/nav_world_impl.h"

namespace qm {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// An agent this close to its stopping point has arrived.
constexpr float kArriveTolerance = 0.01f;
// Corners nearer than this are behind the agent already.
constexpr float kCornerReached = 0.01f;
// The followed path is re-planned when the agent ends up this far from it.
constexpr float kOffPathTolerance = 0.01f;
// Start point plus the corners an agent looks ahead to while steering.
constexpr int kSteeringCorners = 4;
// A destination moved no further than this keeps its path, end adjusted.
constexpr float kRetargetDistance = 0.5f;
constexpr int kMaxPriority = 99;
// Separation weight of the least important agent; the most important has none.
constexpr float kMaxSeparationWeight = 2.0f;
constexpr float kMinHeight = 0.01f;

Vector3 OnPlane(Vector3 p) { return {p.x, 0, p.z}; }

// The crowd moves agents by the velocity we hand it each step, so only its
// avoidance, separation and collision settings matter here. A standing agent
// can neither dodge nor separate (its speed is zero), so it skips both and
// saves the crowd the sampling.
dtCrowdAgentParams CrowdParams(const NavAgentSettings& st, bool steering) {
  dtCrowdAgentParams params{};
  params.radius = st.radius;
  params.height = st.height;
  params.maxAcceleration = st.acceleration;
  params.maxSpeed = st.speed;
  // Neighbours and walls within six radii: warning enough at battle speeds,
  // and a 60-agent crowd stays inside its frame budget.
  params.collisionQueryRange = std::max(st.radius * 6.0f, 1.0f);
  params.pathOptimizationRange = std::max(st.radius * 30.0f, 1.0f);
  // Less important agents keep further out of others' way.
  params.separationWeight = kMaxSeparationWeight * float(st.priority) / float(kMaxPriority);
  params.updateFlags = steering ? DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION : 0;
  params.obstacleAvoidanceType = static_cast<unsigned char>(int(st.avoidance) - 1);
  params.queryFilterType = static_cast<unsigned char>(st.areaMask & 0xf);
  return params;
}

float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

}  // namespace

NavAgent::NavAgent(NavWorld::Impl* world, Vector3 position, const NavAgentSettings& settings)
    : world_(world), s_(std::make_unique<State>()) {
  s_->corridor_.reset(new dtPathCorridor);
  s_->EditCorridor().init(kNavMaxPathPolys);
  // Clamp every setting through its setter's rules.
  NavAgentSettings& own = s_->settings;
  own = settings;
  own.speed = NonNegative(settings.speed);
  own.acceleration = NonNegative(settings.acceleration);
  own.stoppingDistance = NonNegative(settings.stoppingDistance);
  own.radius = std::min(NonNegative(settings.radius), world_->settings.maxAgentRadius);
  own.height = std::max(NonNegative(settings.height), kMinHeight);
  own.priority = std::clamp(settings.priority, 0, kMaxPriority);
  own.avoidance = static_cast<NavAvoidance>(std::clamp(int(settings.avoidance), 0, 4));
  s_->nextPosition = OnPlane(position);
  Place(s_->nextPosition);
  shown_ = s_->nextPosition;
  JoinCrowd();
}

NavAgent::~NavAgent() {
  if (!world_) return;
  LeaveCrowd();
  auto& list = world_->agents;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void NavAgent::Detach() {
  s_->crowdIndex = -1;  // the crowd goes with the world
  s_->onMesh = false;
  s_->velocity = {};
  s_->hasPath = s_->pending = s_->stale = false;
  world_ = nullptr;
}

bool NavAgent::Active() const { return world_ && s_->enabled && s_->onMesh; }

void NavAgent::Place(Vector3 position) {
  NavPolyRef ref = 0;
  Vector3 onMesh;
  if (world_ && world_->FindNearest(position, s_->settings.areaMask, s_->warpNearest, &ref, &onMesh)) {
    s_->onMesh = true;
    s_->poly = ref;
    s_->nextPosition = onMesh;
    float p[3];
    world_->ToMesh(onMesh, p);
    s_->EditCorridor().reset(ref, p);
  } else {
    s_->onMesh = false;
    s_->poly = 0;
    s_->nextPosition = OnPlane(position);
  }
}

void NavAgent::JoinCrowd() {
  if (!Active() || s_->settings.avoidance == NavAvoidance::None || s_->crowdIndex >= 0) return;
  s_->crowdSteering = false;
  // Every slot is taken only through here, so a full crowd is known without
  // asking it (agents beyond it try again at every warp).
  const bool full = world_->crowdMembers >= world_->settings.maxAgents;
  int index = -1;
  if (!full) {
    const dtCrowdAgentParams params = CrowdParams(s_->settings, false);
    float p[3];
    world_->ToMesh(s_->nextPosition, p);
    index = world_->crowd->addAgent(p, &params);
  }
  if (index < 0) {
    // Without a crowd slot the agent still walks, only without avoidance.
    if (!world_->crowdFullWarned)
      Log::WarnOnce("navigation.crowd_full", "navigation: crowd is full; extra agents walk without avoidance");
    world_->crowdFullWarned = true;
    return;
  }
  ++world_->crowdMembers;
  s_->crowdIndex = index;
  world_->PlaceCrowdAgent(index, s_->poly, s_->nextPosition, s_->velocity);
  const float zero[3] = {0, 0, 0};
  world_->crowd->requestMoveVelocity(index, zero);
}

void NavAgent::LeaveCrowd() {
  if (s_->crowdIndex < 0 || !world_) return;
  world_->crowd->removeAgent(s_->crowdIndex);
  --world_->crowdMembers;
  s_->crowdIndex = -1;
}

void NavAgent::SyncCrowdParams() {
  if (s_->crowdIndex < 0) return;
  const dtCrowdAgentParams params = CrowdParams(s_->settings, s_->crowdSteering);
  // The move tasks set the same speed every frame; the crowd keeps a copy.
  if (std::memcmp(&world_->crowd->getAgent(s_->crowdIndex)->params, &params, sizeof params) == 0) return;
  world_->crowd->updateAgentParameters(s_->crowdIndex, &params);
}

// --- Settings ---------------------------------------------------------------

const NavAgentSettings& NavAgent::settings() const { return s_->settings; }
float NavAgent::speed() const { return s_->settings.speed; }
void NavAgent::SetSpeed(float speed) {
  s_->settings.speed = NonNegative(speed);
  SyncCrowdParams();
}
float NavAgent::angularSpeed() const { return s_->settings.angularSpeed; }
void NavAgent::SetAngularSpeed(float degreesPerSecond) { s_->settings.angularSpeed = NonNegative(degreesPerSecond); }
float NavAgent::acceleration() const { return s_->settings.acceleration; }
void NavAgent::SetAcceleration(float acceleration) {
  s_->settings.acceleration = NonNegative(acceleration);
  SyncCrowdParams();
}
float NavAgent::stoppingDistance() const { return s_->settings.stoppingDistance; }
void NavAgent::SetStoppingDistance(float distance) { s_->settings.stoppingDistance = NonNegative(distance); }
bool NavAgent::autoBraking() const { return s_->settings.autoBraking; }
void NavAgent::SetAutoBraking(bool on) { s_->settings.autoBraking = on; }
float NavAgent::radius() const { return s_->settings.radius; }
void NavAgent::SetRadius(float radius) {
  const float limit = world_ ? world_->settings.maxAgentRadius : radius;
  s_->settings.radius = std::min(NonNegative(radius), limit);
  SyncCrowdParams();
}
float NavAgent::height() const { return s_->settings.height; }
void NavAgent::SetHeight(float height) {
  s_->settings.height = std::max(NonNegative(height), kMinHeight);
  SyncCrowdParams();
}
NavAvoidance NavAgent::obstacleAvoidanceType() const { return s_->settings.avoidance; }
void NavAgent::SetObstacleAvoidanceType(NavAvoidance type) {
  type = static_cast<NavAvoidance>(std::clamp(int(type), 0, 4));
  s_->settings.avoidance = type;
  if (type == NavAvoidance::None) {
    LeaveCrowd();
  } else if (s_->crowdIndex < 0) {
    JoinCrowd();
  } else {
    SyncCrowdParams();
  }
}
int32_t NavAgent::avoidancePriority() const { return s_->settings.priority; }
void NavAgent::SetAvoidancePriority(int32_t priority) {
  s_->settings.priority = std::clamp(priority, 0, kMaxPriority);
  SyncCrowdParams();
}
int32_t NavAgent::areaMask() const { return s_->settings.areaMask; }
void NavAgent::SetAreaMask(int32_t mask) {
  s_->settings.areaMask = mask;
  SyncCrowdParams();
  if (!s_->hasPath || !world_) return;
  const dtQueryFilter& filter = world_->Filter(mask);
  const dtPolyRef* path = s_->corridor().getPath();
  bool fits = true;
  // The polygon underfoot may be left even when the mask now excludes it.
  for (int i = 1; i < s_->corridor().getPathCount() && fits; ++i)
    fits = world_->query->isValidPolyRef(path[i], &filter);
  if (fits) return;
  s_->stale = true;
  if (s_->settings.autoRepath) s_->pending = true;
}
bool NavAgent::autoRepath() const { return s_->settings.autoRepath; }
void NavAgent::SetAutoRepath(bool on) { s_->settings.autoRepath = on; }

bool NavAgent::enabled() const { return s_->enabled; }
void NavAgent::SetEnabled(bool on) {
  if (on == s_->enabled) return;
  if (!on) {
    LeaveCrowd();
    ClearPath();
    s_->velocity = {};
    s_->onMesh = false;
    s_->enabled = false;
    return;
  }
  s_->enabled = true;
  Place(s_->nextPosition);
  if (s_->updatePosition) shown_ = s_->nextPosition;
  JoinCrowd();
}

// --- Destination and path ---------------------------------------------------

Vector3 NavAgent::destination() const {
  return s_->hasDestination ? s_->destination : Vector3{kInfinity, kInfinity, kInfinity};
}

bool NavAgent::SetDestination(Vector3 target) {
  if (!Active()) return false;
  NavPolyRef ref = 0;
  Vector3 onMesh;
  if (!world_->FindNearest(target, s_->settings.areaMask, s_->destinationNearest, &ref, &onMesh)) return false;
  const bool following = s_->hasDestination && s_->hasPath && !s_->pending && !s_->stale &&
                         s_->status == NavPathStatus::Complete;
  const Vector3 previous = s_->destination;
  s_->hasDestination = true;
  s_->destination = onMesh;
  // Chase tasks set the destination every frame: a target that stood still
  // keeps the path, one that moved a little drags the path's end after it.
  if (following && onMesh == previous) return true;
  if (following && Vector3::Distance(onMesh, previous) <= kRetargetDistance) {
    float t[3];
    world_->ToMesh(onMesh, t);
    const dtQueryFilter& filter = world_->Filter(s_->settings.areaMask);
    if (s_->EditCorridor().moveTargetPosition(t, world_->query.get(), &filter) &&
        Vector3::Distance(NavWorld::Impl::FromMesh(s_->corridor().getTarget()), onMesh) <= kOffPathTolerance)
      return true;
  }
  PlanPath();
  return s_->status != NavPathStatus::Invalid;
}

void NavAgent::PlanPath() {
  s_->pending = false;
  s_->stale = false;
  std::vector<NavPolyRef>& polys = world_->planScratch;
  Vector3 end;
  bool partial = false;
  if (!s_->hasDestination || !world_->PlanCorridor(s_->poly, s_->nextPosition, s_->destination,
                                                   s_->settings.areaMask, &polys, &end, &partial,
                                                   &s_->planEndNearest)) {
    ClearPath();
    s_->status = NavPathStatus::Invalid;
    return;
  }
  float p[3], e[3];
  world_->ToMesh(s_->nextPosition, p);
  world_->ToMesh(end, e);
  dtPathCorridor& corridor = s_->EditCorridor();
  corridor.reset(s_->poly, p);
  corridor.setCorridor(e, polys.data(), int(polys.size()));
  s_->hasPath = true;
  s_->status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  // Already there: arrive now, so a destination set again every frame at the
  // spot the agent reached does not start a walk of a few millimetres.
  bool complete = false;
  const float length = Corners(nullptr, kSteeringCorners, &complete);
  if (complete && length - s_->settings.stoppingDistance <= kArriveTolerance) Arrive();
}

void NavAgent::ClearPath() {
  s_->hasPath = s_->pending = s_->stale = false;
  if (world_ && s_->onMesh) {
    float p[3];
    world_->ToMesh(s_->nextPosition, p);
    s_->EditCorridor().reset(s_->poly, p);
  }
}

void NavAgent::Arrive() {
  ClearPath();
  s_->velocity = {};
  if (s_->crowdIndex >= 0) {
    world_->PlaceCrowdAgent(s_->crowdIndex, s_->poly, s_->nextPosition, {});
    const float zero[3] = {0, 0, 0};
    world_->crowd->requestMoveVelocity(s_->crowdIndex, zero);
  }
}

float NavAgent::Corners(std::vector<Vector3>* corners, int maxCorners, bool* complete) const {
  const dtPathCorridor& c = s_->corridor();
  const Vector3 start = NavWorld::Impl::FromMesh(c.getPos());
  NavCornersMemo& memo = s_->corners;
  const size_t limit = size_t(NavWorld::Impl::CornerLimit(maxCorners));
  // A walk stops at its limit or at the path's end, and a shorter limit stops
  // the same walk earlier. So a remembered walk of n corners answers its own
  // limit, any smaller than n (its first corners, short of the end), and,
  // when it ended short of its limit, any larger (all of it). Only a limit
  // of exactly n after a walk that ended short needs a new walk: whether the
  // end fell on that limit cannot be told.
  const size_t n = memo.corners.size();
  size_t take = 0;
  if (memo.known && limit == size_t(memo.limit)) take = n;
  else if (memo.known && limit < n) take = limit;
  else if (memo.known && n < size_t(memo.limit) && limit > n) take = n;
  else {
    bool whole = false;
    const Vector3 end = NavWorld::Impl::FromMesh(c.getTarget());
    if (!world_->StraightPathInOnePolygon(start, end, c.getPath(), c.getPathCount(), int(limit), &memo.corners,
                                          &whole))
      world_->StraightPath(start, end, c.getPath(), c.getPathCount(), &memo.corners, int(limit), &whole);
    memo.known = true;
    memo.limit = int(limit);
    memo.complete = whole;
    take = memo.corners.size();
  }
  if (complete) *complete = take == memo.corners.size() && memo.complete;
  if (corners) corners->assign(memo.corners.begin(), memo.corners.begin() + std::ptrdiff_t(take));
  return NavWorld::Impl::PathLength(start, memo.corners, take);
}

bool NavAgent::pathPending() const { return Active() && s_->pending; }
bool NavAgent::isPathStale() const { return Active() && s_->stale; }
bool NavAgent::hasPath() const { return Active() && s_->hasPath; }
NavPathStatus NavAgent::pathStatus() const { return s_->status; }

float NavAgent::remainingDistance() const {
  if (!Active()) return 0;
  if (s_->pending) return kInfinity;
  if (!s_->hasPath) return 0;
  return Corners(nullptr);
}

NavPath NavAgent::path() const {
  NavPath out;
  if (!hasPath()) return out;
  Corners(&out.corners);
  out.status = s_->status;
  return out;
}

void NavAgent::ResetPath() { ClearPath(); }

bool NavAgent::CalculatePath(Vector3 target, NavPath& path) const {
  if (!Active()) return false;
  std::vector<NavPolyRef> polys;
  Vector3 end;
  bool partial = false;
  if (!world_->PlanCorridor(s_->poly, s_->nextPosition, target, s_->settings.areaMask, &polys, &end, &partial))
    return false;
  world_->StraightPath(s_->nextPosition, end, polys.data(), int(polys.size()), &path.corners);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

bool NavAgent::isStopped() const { return s_->stopped; }
void NavAgent::SetStopped(bool stopped) { s_->stopped = stopped; }

// --- Motion -----------------------------------------------------------------

bool NavAgent::Warp(Vector3 position) {
  if (!world_) return false;
  if (!s_->enabled) {
    // A disabled agent is not bound to the mesh: flying units are warped anywhere.
    s_->nextPosition = shown_ = OnPlane(position);
    return true;
  }
  NavPolyRef ref = 0;
  Vector3 onMesh;
  if (!world_->FindNearest(position, s_->settings.areaMask, s_->warpNearest, &ref, &onMesh)) return false;
  s_->onMesh = true;
  s_->poly = ref;
  s_->nextPosition = shown_ = onMesh;
  s_->velocity = {};
  ClearPath();
  if (s_->crowdIndex >= 0) {
    world_->PlaceCrowdAgent(s_->crowdIndex, ref, onMesh, {});
    const float zero[3] = {0, 0, 0};
    world_->crowd->requestMoveVelocity(s_->crowdIndex, zero);
  } else {
    JoinCrowd();
  }
  return true;
}

bool NavAgent::isOnNavMesh() const { return Active(); }

Vector3 NavAgent::velocity() const { return Active() ? s_->velocity : Vector3{}; }

void NavAgent::SetVelocity(Vector3 velocity) {
  if (!Active() || !std::isfinite(velocity.x) || !std::isfinite(velocity.z)) return;
  s_->velocity = OnPlane(velocity);
  if (s_->crowdIndex >= 0) {
    dtCrowdAgent* ag = world_->crowd->getEditableAgent(s_->crowdIndex);
    ag->vel[0] = velocity.x;
    ag->vel[1] = 0;
    ag->vel[2] = velocity.z;
  }
}

Vector3 NavAgent::nextPosition() const { return s_->nextPosition; }

void NavAgent::SetNextPosition(Vector3 position) {
  if (!Active()) {
    s_->nextPosition = OnPlane(position);
    return;
  }
  if (!std::isfinite(position.x) || !std::isfinite(position.z)) return;
  SlideTo(position);
  if (s_->crowdIndex >= 0) world_->PlaceCrowdAgent(s_->crowdIndex, s_->poly, s_->nextPosition, s_->velocity);
  if (s_->updatePosition) shown_ = s_->nextPosition;
}

void NavAgent::SlideTo(Vector3 target) {
  float t[3];
  world_->ToMesh(target, t);
  const dtQueryFilter& filter = world_->Filter(s_->settings.areaMask);
  if (s_->hasPath) {
    // The corridor slides along the mesh and keeps the path joined up.
    dtPathCorridor& corridor = s_->EditCorridor();
    corridor.movePosition(t, world_->query.get(), &filter);
    s_->nextPosition = NavWorld::Impl::FromMesh(corridor.getPos());
    s_->poly = corridor.getFirstPoly();
    return;
  }
  float from[3], result[3];
  world_->ToMesh(s_->nextPosition, from);
  constexpr int kMaxVisited = 16;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  if (dtStatusSucceed(world_->query->moveAlongSurface(s_->poly, from, t, &filter, result, visited, &visitedCount,
                                                      kMaxVisited)) &&
      visitedCount > 0) {
    s_->poly = visited[visitedCount - 1];
    s_->nextPosition = NavWorld::Impl::FromMesh(result);
  }
}

bool NavAgent::updatePosition() const { return s_->updatePosition; }
void NavAgent::SetUpdatePosition(bool on) {
  s_->updatePosition = on;
  if (on) shown_ = s_->nextPosition;
}

// --- Stepping (called by NavWorld::Update for active agents) ---------------

void NavAgent::StepBeforeCrowd(float dt) {
  State& s = *s_;
  const NavAgentSettings& st = s.settings;
  s.stepStart = s.nextPosition;
  s.stepOnFinalLeg = false;
  s.stepToStop = 0;
  Vector3 desired;
  if (s.hasPath && !s.stopped) {
    // The next few corners are enough to steer by; the whole path only
    // matters once braking for its end may begin.
    std::vector<Vector3>& corners = s.steeringCorners;
    bool complete = false;
    float remaining = Corners(&corners, kSteeringCorners, &complete);
    const float brakingRange = st.speed * st.speed / (2.0f * std::max(st.acceleration, 1e-3f)) + st.speed * dt;
    if (!complete && remaining - st.stoppingDistance <= brakingRange + kArriveTolerance)
      remaining = Corners(&corners, 0, &complete);
    const float toStop = remaining - st.stoppingDistance;
    if (toStop <= kArriveTolerance) {
      Arrive();
    } else {
      // Steer at the first corner not yet reached.
      size_t next = 0;
      while (next + 1 < corners.size() && Vector3::Distance(corners[next], s.nextPosition) <= kCornerReached) ++next;
      const Vector3 aim = corners.empty() ? s.nextPosition : corners[next];
      float speed = st.speed;
      if (st.autoBraking) speed = std::min(speed, std::sqrt(2.0f * st.acceleration * toStop));
      // Never aim past the stopping point within one step.
      speed = std::min(speed, toStop / dt);
      s.stepDirection = (aim - s.nextPosition).Normalized();
      desired = s.stepDirection * speed;
      s.stepOnFinalLeg = complete && next + 1 >= corners.size();
      s.stepToStop = toStop;
    }
  }

  if (s.crowdIndex >= 0) {
    const bool steering = desired.SqrMagnitude() > 0;
    if (steering != s.crowdSteering) {
      s.crowdSteering = steering;
      SyncCrowdParams();
    }
    const float v[3] = {desired.x, 0, desired.z};
    world_->crowd->requestMoveVelocity(s.crowdIndex, v);
    return;
  }

  // Without avoidance the agent moves itself: accelerate, then slide along the mesh.
  const Vector3 change = desired - s.velocity;
  const float maxChange = st.acceleration * dt;
  const float changeLength = change.Magnitude();
  s.velocity += changeLength > maxChange ? change * (maxChange / changeLength) : change;
  if (s.velocity.SqrMagnitude() == 0) return;
  SlideTo(s.nextPosition + s.velocity * dt);
}

void NavAgent::StepAfterCrowd() {
  State& s = *s_;
  if (s.crowdIndex >= 0) {
    const dtCrowdAgent* ag = world_->crowd->getAgent(s.crowdIndex);
    s.nextPosition = NavWorld::Impl::FromMesh(ag->npos);
    s.velocity = {ag->vel[0], 0, ag->vel[2]};
    s.poly = ag->corridor.getFirstPoly();
    if (s.hasPath) {
      const dtQueryFilter& filter = world_->Filter(s.settings.areaMask);
      s.EditCorridor().movePosition(ag->npos, world_->query.get(), &filter);
      // Pushed somewhere the corridor cannot follow: plan again from here.
      if (Vector3::Distance(NavWorld::Impl::FromMesh(s.corridor().getPos()), s.nextPosition) > kOffPathTolerance)
        PlanPath();
    }
  }
  // The path cannot have shrunk by more than the step's length, so the
  // corners are only walked again when the stopping point may be in reach.
  const float moved = Vector3::Distance(s.stepStart, s.nextPosition);
  if (s.hasPath && !s.stopped && s.stepToStop - moved <= kArriveTolerance) {
    const float toStop = Corners(nullptr) - s.settings.stoppingDistance;
    // On the last straight leg, having covered it counts even if the agent overshot.
    const float progress = Vector3::Dot(s.nextPosition - s.stepStart, s.stepDirection);
    if (toStop <= kArriveTolerance || (s.stepOnFinalLeg && progress >= s.stepToStop - kArriveTolerance))
      Arrive();
  }
  if (s.updatePosition) shown_ = s.nextPosition;
}

}  // namespace qm
