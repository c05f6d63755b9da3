// World-space collider shapes (circles and convex quads) and the exact tests
// the physics queries run on them: overlap, point, ray and swept-shape casts.
// Physics2D keeps one per collider; nothing here knows about objects.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace qm {

struct Shape2D {
  enum class Kind : uint8_t { Circle, Polygon };

  Kind kind = Kind::Circle;
  Vector2 center;  // circle centre or polygon centroid
  float radius = 0;  // circle only
  std::array<Vector2, 4> vertices{};  // polygon only, counter-clockwise
  int count = 0;
  bool valid = false;  // false for degenerate or non-finite shapes, which take part in nothing

  static Shape2D Circle(Vector2 center, float radius);
  // A convex quad from corners given in order (either winding).
  static Shape2D Quad(const std::array<Vector2, 4>& corners);
  // A rectangle of `size` centred on `center`, turned by `angle` degrees.
  static Shape2D Box(Vector2 center, Vector2 size, float angle);

  Vector2 aabbMin() const;
  Vector2 aabbMax() const;
  // Radius of a circle about `center` that holds the whole shape.
  float BoundingRadius() const;
};

// Shapes touching or overlapping (touching counts).
bool Overlaps(const Shape2D& a, const Shape2D& b);
bool ContainsPoint(const Shape2D& shape, Vector2 point);

// Where a moving shape first touches a target.
struct ShapeContact2D {
  float fraction = 0;  // of the translation; 0 when already touching at the start
  Vector2 point;       // on the target's surface
  Vector2 normal;      // the target's surface normal, pointing at the moving shape
  bool startedInside = false;  // overlapping at the start; `normal` then separates them
};

// Sweeps `moving` (a circle or a polygon) along `translation` against
// `target`. A start in contact gives fraction 0 and the separating normal.
// See physics_2d.h for the distance tolerance.
bool CastShape(const Shape2D& moving, Vector2 translation, const Shape2D& target, ShapeContact2D& out);

// A ray from `origin` along `translation` into `target`'s surface; an origin
// inside the target is not a hit here (callers decide what that means).
bool RaycastShape(const Shape2D& target, Vector2 origin, Vector2 translation, ShapeContact2D& out);

}  // namespace qm
