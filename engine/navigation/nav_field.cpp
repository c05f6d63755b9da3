/*
 * Checks a field description before a mesh is built from it, and turns rectangles into area
 * polygons. Validate goes through the band, areas, wall rectangles and wall segments in that order
 * and returns a message for the first problem it meets, so later ones stay unseen until that one
 * is fixed. An empty string means success, here and in CheckConvex, whose message Validate
 * prefixes with the area's index. Adding a shape checks nothing.
 */
#include "engine/navigation/nav_field.h"

#include <cmath>

namespace qm {
namespace {

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool FiniteRect(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Empty when `points` form a convex polygon with some area.
std::string CheckConvex(const std::vector<Vector2>& points) {
  if (points.size() < 3) return "polygon needs at least 3 points";
  for (const Vector2& p : points)
    if (!Finite(p)) return "polygon has a point that is not finite";
  int sign = 0;
  // Twice the signed area, by the shoelace sum: a unit square gives 2 or -2 depending on winding.
  double area2 = 0;
  double turning = 0;  // a star winds twice while every turn keeps its sign
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
    // Cross and dot of the two edges meeting at b; the cross product's sign tells which way the
    // outline turns there.
    const double cross = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
    const double dot = double(b.x - a.x) * (c.x - b.x) + double(b.y - a.y) * (c.y - b.y);
    area2 += double(a.x) * b.y - double(b.x) * a.y;
    turning += std::atan2(cross, dot);
    if (std::fabs(cross) < 1e-9) continue;  // collinear points are allowed
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return "polygon is not convex";
    sign = s;
  }
  if (std::fabs(area2) < 1e-9) return "polygon has no area";
  // A simple convex outline turns through 2 pi in all, a square being four turns of pi/2. A
  // five-pointed star reaches 4 pi and is refused here, though its turns all share one sign.
  if (std::fabs(turning) > 2 * 3.14159265358979 + 1e-3) return "polygon crosses itself";
  return {};
}

}  // namespace

void NavField::AddArea(NavArea area, const Rect& rect) {
  areas.push_back({area,
                   {{rect.xMin(), rect.yMin()},
                    {rect.xMax(), rect.yMin()},
                    {rect.xMax(), rect.yMax()},
                    {rect.xMin(), rect.yMax()}}});
}

void NavField::AddArea(NavArea area, std::vector<Vector2> convexPolygon) {
  areas.push_back({area, std::move(convexPolygon)});
}

std::string NavField::Validate() const {
  // Written as !(x > 0) so that zero and negative sizes both fail.
  if (!FiniteRect(band) || !(band.width > 0) || !(band.height > 0)) return "band: needs a positive, finite size";
  for (size_t i = 0; i < areas.size(); ++i) {
    const NavArea a = areas[i].area;
    if (a != NavArea::Walkable && a != NavArea::Jump && a != NavArea::Ready)
      return "area " + std::to_string(i) + ": unknown area id " + std::to_string(int(a));
    if (std::string why = CheckConvex(areas[i].points); !why.empty()) return "area " + std::to_string(i) + ": " + why;
  }
  for (size_t i = 0; i < wallRects.size(); ++i) {
    const Rect& r = wallRects[i];
    if (!FiniteRect(r) || !(r.width > 0) || !(r.height > 0))
      return "wall rect " + std::to_string(i) + ": needs a positive, finite size";
  }
  for (size_t i = 0; i < wallSegments.size(); ++i) {
    const NavWallSegment& s = wallSegments[i];
    if (!Finite(s.a) || !Finite(s.b) || !std::isfinite(s.thickness))
      return "wall segment " + std::to_string(i) + ": has a value that is not finite";
    if (!(s.thickness > 0)) return "wall segment " + std::to_string(i) + ": thickness must be positive";
    // Compares the squared length, so ends closer than about 1e-6 units count as one point.
    if ((s.b - s.a).SqrMagnitude() < 1e-12f) return "wall segment " + std::to_string(i) + ": has no length";
  }
  return {};
}

}  // namespace qm
