// The battlefield as the navigation mesh sees it: a walkable band, marked areas
// and walls, in 2D field units (x right, y up the field). NavWorld builds its
// mesh from one; battle setup fills it from the field layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace qm {

// Navigation areas by index. An area mask has bit (1 << index) set for every
// area an agent may walk on, so Walkable is 1, Jump 4 and Ready 8.
enum class NavArea : uint8_t { Walkable = 0, Jump = 2, Ready = 3 };

inline constexpr int32_t kNavMaskNone = 0;
inline constexpr int32_t kNavMaskWalkable = 1 << int(NavArea::Walkable);
inline constexpr int32_t kNavMaskJump = 1 << int(NavArea::Jump);
inline constexpr int32_t kNavMaskReady = 1 << int(NavArea::Ready);
inline constexpr int32_t kNavMaskAll = -1;

constexpr int32_t NavAreaBit(NavArea area) { return 1 << int(area); }

// A convex polygon (either winding) laid on the field and tagged with an area.
struct NavAreaShape {
  NavArea area = NavArea::Walkable;
  std::vector<Vector2> points;
};

// A wall given as a segment; `thickness` is its full width across the segment.
struct NavWallSegment {
  Vector2 a, b;
  float thickness = 0.1f;
};

struct NavField {
  // Walkable ground. Area shapes add ground of their own where they stick out.
  Rect band;
  // Painted in order over the band: a later shape wins where shapes overlap.
  std::vector<NavAreaShape> areas;
  // Cut out of the ground after the areas are painted.
  std::vector<Rect> wallRects;
  std::vector<NavWallSegment> wallSegments;

  void AddArea(NavArea area, const Rect& rect);
  void AddArea(NavArea area, std::vector<Vector2> convexPolygon);
  void AddWall(const Rect& rect) { wallRects.push_back(rect); }
  void AddWall(Vector2 a, Vector2 b, float thickness) { wallSegments.push_back({a, b, thickness}); }

  // Empty when the field can be built; otherwise what is wrong and where,
  // e.g. "area 2: polygon is not convex".
  std::string Validate() const;
};

}  // namespace qm
