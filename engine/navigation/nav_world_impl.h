// Engine-private: the state NavWorld and NavAgent share behind their public
// headers. Only this folder's .cpp files include it.
#pragma once

#include <DetourNavMeshQuery.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_world.h"

namespace qm {

// The last point an agent looked up on the mesh and where it lies there.
// The mesh never changes during a world's life, so a remembered answer stays
// right; only successful look-ups are kept.
struct NavNearestMemo {
  bool known = false;
  Vector3 asked, onMesh;
  int32_t mask = 0;
  NavPolyRef ref = 0;
};

// The inward edge lines of one convex polygon of the ground plane:
// nx * x + nz * z - offset is a point's distance inside edge i.
struct NavPolyEdges {
  int count = 0;  // 0: never answered from here
  double nx[6], nz[6], offset[6];
};

// The corners last walked along an agent's followed path, with the most the
// walk was allowed; dropped whenever the path changes (State::EditCorridor).
struct NavCornersMemo {
  bool known = false;
  int limit = 0;
  bool complete = false;
  std::vector<Vector3> corners;
};

struct NavAgent::State {
  NavAgentSettings settings;
  bool enabled = true;
  bool onMesh = false;
  NavPolyRef poly = 0;   // the polygon under the agent while on the mesh
  Vector3 nextPosition;  // simulated, on the ground plane
  Vector3 velocity;
  bool updatePosition = true;

  bool hasDestination = false;
  Vector3 destination;
  // Chase tasks ask for the same destination frame after frame, and units
  // standing still are warped to the point they stand on.
  NavNearestMemo destinationNearest;
  NavNearestMemo warpNearest;
  NavNearestMemo planEndNearest;  // the destination's polygon, for re-plans
  // The followed path. Every change to it goes through EditCorridor, which
  // forgets the corners remembered for it: the move tasks read the remaining
  // distance and the step then steers by the same corners.
  const dtPathCorridor& corridor() const { return *corridor_; }
  dtPathCorridor& EditCorridor() {
    corners.known = false;
    return *corridor_;
  }
  std::unique_ptr<dtPathCorridor, DetourFree> corridor_;
  NavCornersMemo corners;
  bool hasPath = false;
  bool pending = false;
  bool stale = false;
  bool stopped = false;
  NavPathStatus status = NavPathStatus::Invalid;

  int crowdIndex = -1;  // slot in the crowd while avoiding, else -1
  bool crowdSteering = false;  // the crowd runs avoidance for it (it wants to move)

  // Per-step bookkeeping for the arrival test: where the step began, the
  // heading, and how far short of the stopping point the agent was.
  Vector3 stepStart;
  Vector3 stepDirection;
  bool stepOnFinalLeg = false;
  float stepToStop = 0;
  std::vector<Vector3> steeringCorners;  // the step's corners, kept to reuse their storage
};

inline constexpr int kNavMaxPathPolys = 256;

struct NavWorld::Impl {
  NavWorldSettings settings;
  std::unique_ptr<dtNavMesh, DetourFree> mesh;
  std::unique_ptr<dtNavMeshQuery, DetourFree> query;
  std::unique_ptr<dtCrowd, DetourFree> crowd;
  float groundY = 0;
  // Each polygon's edges, by polygon index, when the whole mesh lies flat
  // (empty otherwise). Built with the mesh, which never changes.
  std::vector<NavPolyEdges> polyEdges;
  int crowdMembers = 0;  // agents holding a crowd slot
  bool crowdFullWarned = false;
  std::vector<NavAgent*> agents;  // creation order, which is also the update order
  std::vector<NavPolyRef> planScratch;  // the polygons of the path being planned, storage reused

  // Ground-plane point to the mesh library's space and back.
  void ToMesh(Vector3 p, float out[3]) const;
  static Vector3 FromMesh(const float* v) { return {v[0], 0, v[2]}; }

  static void MakeFilter(int32_t areaMask, dtQueryFilter* filter);
  // The filter of an area mask, made once: agents ask with theirs on every
  // step. The reference stays valid for the world's life.
  const dtQueryFilter& Filter(int32_t areaMask) const;
  mutable std::deque<std::pair<int32_t, dtQueryFilter>> filters;
  // The nearest polygon the mask allows within the placement extents.
  bool FindNearest(Vector3 point, int32_t areaMask, NavPolyRef* ref, Vector3* onMesh) const;
  // The same, answered from `memo` when it holds this point and mask, or
  // when the point lies inside the remembered polygon clear of its edges.
  bool FindNearest(Vector3 point, int32_t areaMask, NavNearestMemo& memo, NavPolyRef* ref, Vector3* onMesh) const;
  // On a flat mesh, true when `point` lies inside polygon `ref` further than
  // a hair from each of its edges. Polygons never overlap, so then `ref` is
  // the one polygon the mesh's own searches find under the point, every other
  // is further off, and the point is its own nearest point on the polygon.
  bool InsideClear(NavPolyRef ref, Vector3 point) const;
  // Plans from (startRef, start) towards `end`. Fills the polygon corridor and
  // the point the path really ends at; false when no path can be made. With
  // `endMemo` the end's polygon is looked up through it.
  bool PlanCorridor(NavPolyRef startRef, Vector3 start, Vector3 end, int32_t areaMask,
                    std::vector<NavPolyRef>* polys, Vector3* pathEnd, bool* partial,
                    NavNearestMemo* endMemo = nullptr) const;
  // Corners of a polygon corridor from `start` towards `end` (into
  // `corners`) and their length. With `maxCorners` the walk may stop early;
  // `complete` then says whether the corners reach the end.
  float StraightPath(Vector3 start, Vector3 end, const NavPolyRef* polys, int count, std::vector<Vector3>* corners,
                     int maxCorners = 0, bool* complete = nullptr) const;
  // The corners of a one-polygon corridor whose ends both lie clear inside
  // it, as the mesh library's walk finds them: the start, then the end
  // unless it is the start within the library's own tolerance. False (and
  // nothing written) when the corridor is not such a one.
  bool StraightPathInOnePolygon(Vector3 start, Vector3 end, const NavPolyRef* polys, int count, int limit,
                                std::vector<Vector3>* corners, bool* complete) const;
  // The most corners a walk with `maxCorners` (0: no limit of its own) returns.
  static int CornerLimit(int maxCorners);
  // Length of the line from `start` through the first `count` corners.
  static float PathLength(Vector3 start, const std::vector<Vector3>& corners, size_t count);
  // The largest radius among the crowd's agents, and the neighbour grid
  // sized from it before each crowd update.
  float CrowdRadius() const;
  void FitCrowdGrid();
  // Puts a crowd agent at a point of polygon `ref` with the given velocity.
  void PlaceCrowdAgent(int index, NavPolyRef ref, Vector3 position, Vector3 velocity);
};

}  // namespace qm
