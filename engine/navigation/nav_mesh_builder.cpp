/*
 * Turns a flat field description into a Detour navigation mesh through Recast's voxel pipeline.
 * The ground is laid out as triangles and rasterised into cells, areas and walls are then painted
 * onto those cells, and clearance is eroded before the cells are traced into regions, contours and
 * polygons. Each stage reads what the one before it produced, so their order is fixed. Failures
 * return early with a text and a null mesh, and smart pointers release the intermediate Recast
 * objects on either way out.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace qm {

// The header declares NavPolyRef without including Detour. If the widths differed, arrays of
// references handed to the library would be read with the wrong element size.
static_assert(std::is_same_v<dtPolyRef, NavPolyRef>, "the mesh library was built with 64-bit polygon references");

void DetourFree::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void DetourFree::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void DetourFree::operator()(dtCrowd* p) const { dtFreeCrowd(p); }
// Detour has no free function for a corridor, so it must come from plain new; its destructor
// releases the path buffer inside.
void DetourFree::operator()(dtPathCorridor* p) const { delete p; }

namespace {

// Keeps the build's last error text so a failed step can say why.
class BuildContext : public rcContext {
 public:
  // Logging has to be on, or rcContext never calls doLog and failures lose their reason. Timers
  // are not used.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, size_t(len));
  }
};

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Recast keeps area 0 for "no ground", so Walkable travels as its own
// walkable id and the other areas as their index.
unsigned char ToRecastArea(NavArea area) {
  return area == NavArea::Walkable ? RC_WALKABLE_AREA : static_cast<unsigned char>(area);
}
NavArea FromRecastArea(unsigned char id) {
  return id == RC_WALKABLE_AREA ? NavArea::Walkable : static_cast<NavArea>(id);
}

constexpr float kCellHeight = 0.05f;
constexpr float kSpaceMinY = -1.0f;
constexpr float kSpaceMaxY = 1.0f;
// At a cell size of 0.1 this allows a square of about 409 by 409 world units, margin included.
constexpr long kMaxCells = 4096L * 4096L;

// Ground plane points: field (x, y) to the mesh library's (x, 0, y).
void PushGround(std::vector<float>& verts, Vector2 p) {
  verts.push_back(p.x);
  verts.push_back(0.0f);
  verts.push_back(p.y);
}

std::vector<float> PolygonVerts(const std::vector<Vector2>& points) {
  std::vector<float> verts;
  for (Vector2 p : points) PushGround(verts, p);
  return verts;
}

NavMeshBuild Fail(std::string text) {
  NavMeshBuild out;
  out.error = std::move(text);
  return out;
}

}  // namespace

NavMeshBuild BuildNavMesh(const NavField& field, const NavWorldSettings& settings) {
  if (std::string why = field.Validate(); !why.empty()) return Fail(why);
  const float cs = settings.cellSize;
  // Written as a negated comparison so that NaN, which compares false with everything, is rejected
  // too.
  if (!(cs > 0) || !std::isfinite(cs)) return Fail("settings: cell size must be positive");
  if (!(settings.clearance >= 0) || !std::isfinite(settings.clearance))
    return Fail("settings: clearance must be zero or positive");

  // Ground triangles: the band and every area shape, all flat at y = 0.
  std::vector<float> verts;
  std::vector<int> tris;
  // Fans triangles out from the first point, which covers the shape correctly when it is convex.
  // Four points on an empty list give (0, 1, 2) and (0, 2, 3); fewer than three give no triangle.
  auto addFan = [&](const std::vector<Vector2>& points) {
    const int base = int(verts.size() / 3);
    for (Vector2 p : points) PushGround(verts, p);
    for (int i = 1; i + 1 < int(points.size()); ++i) {
      tris.push_back(base);
      tris.push_back(base + i);
      tris.push_back(base + i + 1);
    }
  };
  const Rect& band = field.band;
  addFan({{band.xMin(), band.yMin()}, {band.xMax(), band.yMin()}, {band.xMax(), band.yMax()}, {band.xMin(), band.yMax()}});
  // Area shapes add ground of their own, so one reaching past the band extends the walkable
  // surface. Overlaps land at the same height and merge into one layer.
  for (const NavAreaShape& shape : field.areas) addFan(shape.points);

  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), int(verts.size() / 3), bmin, bmax);
  // A margin of cells keeps rasterisation off the grid's outer edge.
  const float pad = 2 * cs;
  bmin[0] -= pad;
  bmin[2] -= pad;
  bmax[0] += pad;
  bmax[2] += pad;
  bmin[1] = kSpaceMinY;
  bmax[1] = kSpaceMaxY;
  int width = 0, height = 0;
  // A 40 by 20 ground at cell size 0.1 grows by 0.2 on each side, giving 404 by 204 cells. The
  // limit is tested before the heightfield is allocated.
  rcCalcGridSize(bmin, bmax, cs, &width, &height);
  if (long(width) * long(height) > kMaxCells) return Fail("field: too large for the cell size");

  BuildContext ctx;
  auto step = [&](bool ok, const char* what) -> std::string {
    if (ok) return {};
    std::string text = std::string("mesh build: ") + what + " failed";
    if (!ctx.lastError.empty()) text += " (" + ctx.lastError + ")";
    return text;
  };

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (auto e = step(solid && rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, kCellHeight),
                    "heightfield");
      !e.empty())
    return Fail(e);
  // Triangles are marked walkable directly instead of by slope, so the winding of the field's
  // shapes does not matter.
  const std::vector<unsigned char> triAreas(tris.size() / 3, RC_WALKABLE_AREA);
  if (auto e = step(rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tris.data(), triAreas.data(),
                                         int(triAreas.size()), *solid, 1),
                    "rasterising the ground");
      !e.empty())
    return Fail(e);

  // The ground is one flat layer: two cells of headroom and one of climb are plenty.
  constexpr int kWalkableHeight = 2;
  constexpr int kWalkableClimb = 1;
  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (auto e = step(chf && rcBuildCompactHeightfield(&ctx, kWalkableHeight, kWalkableClimb, *solid, *chf),
                    "compacting the heightfield");
      !e.empty())
    return Fail(e);
  solid.reset();

  // Where area shapes overlap, the later one in the list wins.
  for (const NavAreaShape& shape : field.areas) {
    const std::vector<float> poly = PolygonVerts(shape.points);
    rcMarkConvexPolyArea(&ctx, poly.data(), int(shape.points.size()), kSpaceMinY, kSpaceMaxY,
                         ToRecastArea(shape.area), *chf);
  }
  for (const Rect& wall : field.wallRects) {
    const float wmin[3] = {wall.xMin(), kSpaceMinY, wall.yMin()};
    const float wmax[3] = {wall.xMax(), kSpaceMaxY, wall.yMax()};
    rcMarkBoxArea(&ctx, wmin, wmax, RC_NULL_AREA, *chf);
  }
  for (const NavWallSegment& wall : field.wallSegments) {
    // Cells are cut by their centres, so a wall at least two cells wide never leaves gaps.
    const float half = std::max(wall.thickness, 2 * cs) * 0.5f;
    const Vector2 along = (wall.b - wall.a).Normalized();
    // With a = (0, 0), b = (4, 0), thickness 0.1 and cell size 0.1, half is 0.1 and the quad spans
    // y from -0.1 to 0.1. The ends are not extended past a and b.
    const Vector2 side{-along.y * half, along.x * half};
    const std::vector<float> quad = PolygonVerts({wall.a - side, wall.b - side, wall.b + side, wall.a + side});
    rcMarkConvexPolyArea(&ctx, quad.data(), 4, kSpaceMinY, kSpaceMaxY, RC_NULL_AREA, *chf);
  }

  // Rounds up so clearance is not cut short: 0.25 at cell size 0.1 gives 3 cells. The small
  // subtraction stops rounding noise in an exact ratio such as 0.5 / 0.1 from adding a cell.
  // Erosion must follow the wall cuts, since it grows inwards from unwalkable cells.
  const int clearanceCells = int(std::ceil(settings.clearance / cs - 1e-4f));
  if (clearanceCells > 0) {
    if (auto e = step(rcErodeWalkableArea(&ctx, clearanceCells, *chf), "eroding the clearance"); !e.empty())
      return Fail(e);
  }
  if (auto e = step(rcBuildDistanceField(&ctx, *chf), "distance field"); !e.empty()) return Fail(e);
  constexpr int kMergeRegionCells = 20;
  // The watershed needs the distance field built just before. The zeros mean no tile border and no
  // minimum region size, so small islands of ground are kept.
  if (auto e = step(rcBuildRegions(&ctx, *chf, 0, 0, kMergeRegionCells), "regions"); !e.empty()) return Fail(e);

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  constexpr float kMaxEdgeError = 1.3f;  // cells
  // Outlines may stray from the cell edges by up to 1.3 cells, 0.13 units at cell size 0.1. The
  // zero leaves long edges unsplit.
  if (auto e = step(contours && rcBuildContours(&ctx, *chf, kMaxEdgeError, 0, *contours), "contours"); !e.empty())
    return Fail(e);
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (auto e = step(polys && rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys), "polygons");
      !e.empty())
    return Fail(e);
  // An empty polygon mesh can still count as success above, so it is caught here with a clearer
  // message than the packing step could give. The ground height read at the end also relies on a
  // vertex existing.
  if (polys->npolys == 0) return Fail("field: no walkable ground left after walls and clearance");
  // The ground is flat, so height samples never add detail; a sample spacing
  // of zero (no sampling) is not used because this library build crashes on it.
  constexpr float kDetailSampleDistance = 1.0f;
  constexpr float kDetailMaxError = 1.0f;
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (auto e = step(detail && rcBuildPolyMeshDetail(&ctx, *polys, *chf, kDetailSampleDistance, kDetailMaxError,
                                                    *detail),
                    "detail mesh");
      !e.empty())
    return Fail(e);

  // Must run before packing, which copies areas and flags into the tile. Recast leaves the flags
  // at zero, and a polygon without flags passes no query filter. Flags are 16 bits wide, so an
  // area index has to stay below 16.
  for (int i = 0; i < polys->npolys; ++i) {
    const NavArea area = FromRecastArea(polys->areas[i]);
    polys->areas[i] = static_cast<unsigned char>(area);
    polys->flags[i] = static_cast<unsigned short>(NavAreaBit(area));
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour wants world units here, not cells: 2 * 0.05 = 0.1 of headroom and 0.05 of climb. The
  // flatness test in NavWorld allows half of that climb.
  params.walkableHeight = kWalkableHeight * kCellHeight;
  params.walkableRadius = settings.clearance;
  params.walkableClimb = kWalkableClimb * kCellHeight;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = polys->cs;
  params.ch = polys->ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("mesh build: packing the mesh failed");
  NavMeshBuild out;
  out.mesh.reset(dtAllocNavMesh());
  // On success the mesh owns the data and frees it with the tile; on failure it still belongs to
  // this function, hence the dtFree.
  if (!out.mesh || dtStatusFailed(out.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail("mesh build: loading the mesh failed");
  }
  // Vertex heights are stored in cells above the mesh's lower bound, and rasterising can lift the
  // surface off y = 0. A stored 21 would give -1 + 21 * 0.05 = 0.05. NavWorld puts its query
  // points at this height.
  out.groundY = polys->bmin[1] + float(polys->verts[1]) * polys->ch;
  return out;
}

}  // namespace qm
