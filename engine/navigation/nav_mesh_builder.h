// Engine-private: turns a NavField into a navigation mesh (flat ground
// rasterised, areas painted, walls cut, clearance eroded). Used by NavWorld.
// Library types stay forward-declared so this header pulls in no library.
#pragma once

#include <memory>
#include <string>

#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_world.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtPathCorridor;

namespace qm {

// The mesh library's polygon reference (its 32-bit build; checked where the
// library is included).
using NavPolyRef = unsigned int;

// Frees mesh-library objects with the library's own allocator.
struct DetourFree {
  void operator()(dtNavMesh* p) const;
  void operator()(dtNavMeshQuery* p) const;
  void operator()(dtCrowd* p) const;
  void operator()(dtPathCorridor* p) const;
};

struct NavMeshBuild {
  std::unique_ptr<dtNavMesh, DetourFree> mesh;  // null on failure
  float groundY = 0;  // height of the ground inside the mesh library's space
  std::string error;
};

// Each polygon gets its NavArea as area id and (1 << area) as flags, so an
// area mask is directly a polygon filter.
NavMeshBuild BuildNavMesh(const NavField& field, const NavWorldSettings& settings);

}  // namespace qm
