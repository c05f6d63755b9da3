#include "engine/navigation/nav_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_world_impl.h"

namespace qm {
namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxStraightCorners = 128;
// The crowd keeps one filter per area-mask combination of the four area bits.
constexpr int kFilterCount = 16;
static_assert(kFilterCount <= DT_CROWD_MAX_QUERY_FILTER_TYPE);

// Sampling patterns of the four avoidance qualities, from coarse to fine.
void SetAvoidanceQualities(dtCrowd& crowd) {
  struct Pattern {
    unsigned char divs, rings, depth;
  };
  constexpr Pattern kPatterns[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = kPatterns[i].divs;
    p.adaptiveRings = kPatterns[i].rings;
    p.adaptiveDepth = kPatterns[i].depth;
    crowd.setObstacleAvoidanceParams(i, &p);
  }
}

// The crowd finds each agent's neighbours in a grid of cells three of the
// settings' largest radii wide (6 world units), so a battle's whole crowd
// shares a few cells and every agent reads all the others. Cells as wide as
// the neighbour range of the largest agent it holds (six radii, see
// CrowdParams) keep each agent to the cells around it.
constexpr float kGridCellsPerRadius = 6.0f;
constexpr float kSmallestGridRadius = 0.1f;

// The edges of every polygon, when the mesh lies flat: one tile, no
// off-mesh links, and every vertex, detail included, within half the climb
// of the ground, so heights read anywhere stay within the climb and the
// mesh's nearest-polygon search treats every polygon under a point alike.
// The builder rasterises one flat layer, so polygons never overlap. A
// polygon that is not convex keeps no edges.
std::vector<NavPolyEdges> FlatPolygonEdges(const dtNavMesh& mesh, float groundY) {
  std::vector<NavPolyEdges> edges;
  int tiles = 0;
  for (int t = 0; t < mesh.getMaxTiles(); ++t)
    if (mesh.getTile(t) && mesh.getTile(t)->header) ++tiles;
  const dtMeshTile* tile = mesh.getTile(0);
  if (tiles != 1 || !tile || !tile->header || tile->header->offMeshConCount > 0) return edges;
  const float limit = tile->header->walkableClimb * 0.5f;
  auto flat = [&](const float* v, int count) {
    for (int i = 0; i < count; ++i)
      if (!(std::fabs(v[i * 3 + 1] - groundY) <= limit)) return false;
    return true;
  };
  if (!flat(tile->verts, tile->header->vertCount) || !flat(tile->detailVerts, tile->header->detailVertCount))
    return edges;
  edges.resize(size_t(tile->header->polyCount));
  for (int p = 0; p < tile->header->polyCount; ++p) {
    const dtPoly& poly = tile->polys[p];
    const int n = poly.vertCount;
    if (poly.getType() != DT_POLYTYPE_GROUND || n < 3 || n > 6) continue;
    double x[6], z[6], cx = 0, cz = 0;
    for (int i = 0; i < n; ++i) {
      x[i] = tile->verts[poly.verts[i] * 3];
      z[i] = tile->verts[poly.verts[i] * 3 + 2];
      cx += x[i] / n;
      cz += z[i] / n;
    }
    NavPolyEdges& e = edges[size_t(p)];
    bool convex = true;
    for (int i = 0; i < n && convex; ++i) {
      const int j = (i + 1) % n;
      const double dx = x[j] - x[i], dz = z[j] - z[i], length = std::sqrt(dx * dx + dz * dz);
      if (!(length > 0)) convex = false;
      double nx = -dz / length, nz = dx / length;
      if (nx * (cx - x[i]) + nz * (cz - z[i]) < 0) {
        nx = -nx;
        nz = -nz;
      }
      e.nx[i] = nx;
      e.nz[i] = nz;
      e.offset[i] = nx * x[i] + nz * z[i];
      for (int k = 0; k < n && convex; ++k) convex = nx * x[k] + nz * z[k] - e.offset[i] >= -1e-6;
    }
    e.count = convex ? n : 0;
  }
  return edges;
}

}  // namespace

float NavWorld::Impl::CrowdRadius() const {
  float largest = 0;
  for (const NavAgent* a : agents)
    if (a->s_->crowdIndex >= 0) largest = std::max(largest, crowd->getAgent(a->s_->crowdIndex)->params.radius);
  return std::max(largest, kSmallestGridRadius);
}

void NavWorld::Impl::FitCrowdGrid() {
  const float wanted = CrowdRadius() * kGridCellsPerRadius;
  const float cell = crowd->getGrid()->getCellSize();
  // Rebuilt when a larger agent joins, or when the largest are long gone.
  if (wanted <= cell && wanted * 2 > cell) return;
  // The crowd owns its grid and clears and refills it on every update; only
  // the cell size changes here, so it is built anew in its own storage.
  auto* grid = const_cast<dtProximityGrid*>(crowd->getGrid());
  grid->~dtProximityGrid();
  new (grid) dtProximityGrid();
  grid->init(settings.maxAgents * 4, wanted);
}

void NavWorld::Impl::ToMesh(Vector3 p, float out[3]) const {
  out[0] = p.x;
  out[1] = groundY;
  out[2] = p.z;
}

void NavWorld::Impl::MakeFilter(int32_t areaMask, dtQueryFilter* filter) {
  filter->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter->setExcludeFlags(0);
}

const dtQueryFilter& NavWorld::Impl::Filter(int32_t areaMask) const {
  for (const auto& [mask, filter] : filters)
    if (mask == areaMask) return filter;
  auto& made = filters.emplace_back(areaMask, dtQueryFilter{});
  MakeFilter(areaMask, &made.second);
  return made.second;
}

bool NavWorld::Impl::FindNearest(Vector3 point, int32_t areaMask, NavPolyRef* ref, Vector3* onMesh) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.z)) return false;
  const dtQueryFilter& filter = Filter(areaMask);
  float p[3], nearest[3];
  ToMesh(point, p);
  const float extents[3] = {settings.placementExtents.x, settings.placementExtents.y, settings.placementExtents.z};
  dtPolyRef found = 0;
  if (dtStatusFailed(query->findNearestPoly(p, extents, &filter, &found, nearest)) || found == 0) return false;
  *ref = found;
  *onMesh = FromMesh(nearest);
  return true;
}

bool NavWorld::Impl::InsideClear(NavPolyRef ref, Vector3 point) const {
  // A thousandth of a unit is far beyond the rounding of the library's own
  // tests at any field size, so they all see the point as this does.
  constexpr double kClear = 1e-3;
  if (!std::isfinite(point.x) || !std::isfinite(point.z)) return false;
  const unsigned int index = mesh->decodePolyIdPoly(ref);
  if (mesh->decodePolyIdTile(ref) != 0 || index >= polyEdges.size()) return false;
  const NavPolyEdges& e = polyEdges[index];
  for (int i = 0; i < e.count; ++i)
    if (!(e.nx[i] * point.x + e.nz[i] * point.z - e.offset[i] > kClear)) return false;
  return e.count > 0;
}

bool NavWorld::Impl::StraightPathInOnePolygon(Vector3 start, Vector3 end, const NavPolyRef* polys, int count,
                                              int limit, std::vector<Vector3>* corners, bool* complete) const {
  if (count != 1 || limit < 2 || !InsideClear(polys[0], start) || !InsideClear(polys[0], end)) return false;
  float s[3], e[3];
  ToMesh(start, s);
  ToMesh(end, e);
  corners->clear();
  corners->push_back(FromMesh(s));
  if (!dtVequal(s, e)) corners->push_back(FromMesh(e));
  *complete = true;
  return true;
}

bool NavWorld::Impl::FindNearest(Vector3 point, int32_t areaMask, NavNearestMemo& memo, NavPolyRef* ref,
                                 Vector3* onMesh) const {
  const bool sameAsk = memo.known && areaMask == memo.mask;
  if (sameAsk && point != memo.asked && InsideClear(memo.ref, point)) {
    // The mesh's own search would find the remembered polygon again, and on
    // flat ground the point itself (its height is dropped with the plane).
    memo.asked = point;
    memo.onMesh = {point.x, 0, point.z};
  } else if (!(sameAsk && point == memo.asked)) {
    if (!FindNearest(point, areaMask, &memo.ref, &memo.onMesh)) return false;
    memo.known = true;
    memo.asked = point;
    memo.mask = areaMask;
  }
  *ref = memo.ref;
  *onMesh = memo.onMesh;
  return true;
}

bool NavWorld::Impl::PlanCorridor(NavPolyRef startRef, Vector3 start, Vector3 end, int32_t areaMask,
                                  std::vector<NavPolyRef>* polys, Vector3* pathEnd, bool* partial,
                                  NavNearestMemo* endMemo) const {
  NavPolyRef endRef = 0;
  Vector3 endOnMesh;
  const bool found = endMemo ? FindNearest(end, areaMask, *endMemo, &endRef, &endOnMesh)
                             : FindNearest(end, areaMask, &endRef, &endOnMesh);
  if (!found) return false;
  const dtQueryFilter& filter = Filter(areaMask);
  float s[3], e[3];
  ToMesh(start, s);
  ToMesh(endOnMesh, e);
  polys->resize(kNavMaxPathPolys);
  int count = 0;
  const dtStatus status = query->findPath(startRef, endRef, s, e, &filter, polys->data(), &count, kNavMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  polys->resize(size_t(count));
  *partial = polys->back() != endRef;
  if (*partial) {
    // Head for the point of the last reachable polygon closest to the goal.
    float closest[3];
    if (dtStatusFailed(query->closestPointOnPoly(polys->back(), e, closest, nullptr))) return false;
    *pathEnd = FromMesh(closest);
  } else {
    *pathEnd = endOnMesh;
  }
  return true;
}

int NavWorld::Impl::CornerLimit(int maxCorners) {
  return maxCorners > 0 ? std::min(maxCorners, kMaxStraightCorners) : kMaxStraightCorners;
}

float NavWorld::Impl::PathLength(Vector3 start, const std::vector<Vector3>& corners, size_t count) {
  float length = 0;
  Vector3 previous = start;
  for (size_t i = 0; i < count; ++i) {
    length += Vector3::Distance(previous, corners[i]);
    previous = corners[i];
  }
  return length;
}

float NavWorld::Impl::StraightPath(Vector3 start, Vector3 end, const NavPolyRef* polys, int count,
                                   std::vector<Vector3>* corners, int maxCorners, bool* complete) const {
  float s[3], e[3];
  ToMesh(start, s);
  ToMesh(end, e);
  float buffer[kMaxStraightCorners * 3];
  unsigned char flags[kMaxStraightCorners];
  int n = 0;
  query->findStraightPath(s, e, polys, count, buffer, flags, nullptr, &n, CornerLimit(maxCorners));
  if (complete) *complete = n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
  corners->clear();
  for (int i = 0; i < n; ++i) corners->push_back(FromMesh(&buffer[i * 3]));
  return PathLength(start, *corners, corners->size());
}

void NavWorld::Impl::PlaceCrowdAgent(int index, NavPolyRef ref, Vector3 position, Vector3 velocity) {
  dtCrowdAgent* ag = crowd->getEditableAgent(index);
  float p[3];
  ToMesh(position, p);
  ag->corridor.reset(ref, p);
  ag->boundary.reset();
  dtVcopy(ag->npos, p);
  const float v[3] = {velocity.x, 0, velocity.z};
  dtVcopy(ag->vel, v);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  ag->desiredSpeed = 0;
  ag->state = DT_CROWDAGENT_STATE_WALKING;
}

NavWorld::NavWorld(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

NavWorld::~NavWorld() {
  // Agents may outlive the world; they read as off the mesh from here on.
  for (NavAgent* agent : impl_->agents) agent->Detach();
}

NavWorld::BuildResult NavWorld::Build(const NavField& field, const NavWorldSettings& settings) {
  BuildResult result;
  auto fail = [&](std::string text) {
    Log::Error("navigation: " + text);
    result.error = std::move(text);
    return std::move(result);
  };
  if (settings.maxAgents < 1) return fail("settings: maxAgents must be at least 1");
  if (!(settings.maxAgentRadius > 0)) return fail("settings: maxAgentRadius must be positive");
  const Vector3 ext = settings.placementExtents;
  if (!(ext.x > 0) || !(ext.y > 0) || !(ext.z > 0)) return fail("settings: placementExtents must be positive");

  NavMeshBuild built = BuildNavMesh(field, settings);
  if (!built.mesh) return fail(built.error);

  auto impl = std::make_unique<Impl>();
  impl->settings = settings;
  impl->groundY = built.groundY;
  impl->mesh = std::move(built.mesh);
  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes)))
    return fail("setting up path queries failed");
  impl->crowd.reset(dtAllocCrowd());
  if (!impl->crowd || !impl->crowd->init(settings.maxAgents, settings.maxAgentRadius, impl->mesh.get()))
    return fail("setting up the crowd failed");
  SetAvoidanceQualities(*impl->crowd);
  impl->polyEdges = FlatPolygonEdges(*impl->mesh, impl->groundY);
  for (int mask = 0; mask < kFilterCount; ++mask) Impl::MakeFilter(mask, impl->crowd->getEditableFilter(mask));

  result.world.reset(new NavWorld(std::move(impl)));
  return result;
}

std::unique_ptr<NavAgent> NavWorld::CreateAgent(Vector3 position, const NavAgentSettings& settings) {
  std::unique_ptr<NavAgent> agent(new NavAgent(impl_.get(), position, settings));
  impl_->agents.push_back(agent.get());
  return agent;
}

void NavWorld::Update(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  auto& agents = impl_->agents;
  for (NavAgent* a : agents)
    if (a->Active() && a->s_->pending) a->PlanPath();
  bool anyInCrowd = false;
  for (NavAgent* a : agents) {
    if (!a->Active()) continue;
    a->StepBeforeCrowd(dt);
    anyInCrowd |= a->s_->crowdIndex >= 0;
  }
  if (anyInCrowd) {
    impl_->FitCrowdGrid();
    impl_->crowd->update(dt, nullptr);
  }
  for (NavAgent* a : agents)
    if (a->Active()) a->StepAfterCrowd();
}

bool NavWorld::CalculatePath(Vector3 from, Vector3 to, int32_t areaMask, NavPath& path) const {
  NavPolyRef startRef = 0;
  Vector3 start;
  if (!impl_->FindNearest(from, areaMask, &startRef, &start)) return false;
  std::vector<NavPolyRef> polys;
  Vector3 end;
  bool partial = false;
  if (!impl_->PlanCorridor(startRef, start, to, areaMask, &polys, &end, &partial)) return false;
  impl_->StraightPath(start, end, polys.data(), int(polys.size()), &path.corners);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

bool NavWorld::SamplePosition(Vector3 point, int32_t areaMask, NavSample* hit) const {
  NavPolyRef ref = 0;
  Vector3 onMesh;
  if (!impl_->FindNearest(point, areaMask, &ref, &onMesh)) return false;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(impl_->mesh->getTileAndPolyByRef(ref, &tile, &poly))) return false;
  if (hit) {
    hit->position = onMesh;
    hit->area = static_cast<NavArea>(poly->getArea());
  }
  return true;
}

const NavWorldSettings& NavWorld::settings() const { return impl_->settings; }

int NavWorld::agentCount() const { return int(impl_->agents.size()); }

}  // namespace qm
