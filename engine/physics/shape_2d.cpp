#include "engine/physics/shape_2d.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

namespace qm {
namespace {

// Box2D keeps a skin of this thickness around polygons; casts account for it.
constexpr float kSkin = b2_polygonRadius;
// Float slack for "touching counts" at world sizes of a few dozen units.
constexpr float kTouchSlack = 1e-5f;
constexpr float kMinEdge = 1e-4f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Counter-clockwise, strictly convex, no tiny edges.
bool IsConvexCCW(const std::array<Vector2, 4>& v, int count) {
  for (int i = 0; i < count; ++i) {
    Vector2 a = v[size_t(i)], b = v[size_t((i + 1) % count)], c = v[size_t((i + 2) % count)];
    if ((b - a).SqrMagnitude() < kMinEdge * kMinEdge) return false;
    if (Cross(b - a, c - b) <= 0) return false;
  }
  return true;
}

Vector2 EdgeNormal(Vector2 a, Vector2 b) {
  Vector2 e = b - a;
  return Vector2{e.y, -e.x}.Normalized();
}

b2PolygonShape ToB2Polygon(const Shape2D& s) {
  b2PolygonShape p;
  p.m_count = s.count;
  for (int i = 0; i < s.count; ++i) {
    p.m_vertices[i] = ToB2(s.vertices[size_t(i)]);
    p.m_normals[i] = ToB2(EdgeNormal(s.vertices[size_t(i)], s.vertices[size_t((i + 1) % s.count)]));
  }
  p.m_centroid = ToB2(s.center);
  p.m_radius = 0;  // the real outline: no skin in queries
  return p;
}

b2CircleShape ToB2Circle(const Shape2D& s) {
  b2CircleShape c;
  c.m_p = ToB2(s.center);
  c.m_radius = s.radius;
  return c;
}

// Core points of a shape for Box2D's distance routines (a circle is its centre).
struct Core {
  b2Vec2 points[4];
  int count = 0;
};

Core CoreOf(const Shape2D& s) {
  Core c;
  if (s.kind == Shape2D::Kind::Circle) {
    c.points[0] = ToB2(s.center);
    c.count = 1;
  } else {
    for (int i = 0; i < s.count; ++i) c.points[i] = ToB2(s.vertices[size_t(i)]);
    c.count = s.count;
  }
  return c;
}

float RadiusOf(const Shape2D& s) { return s.kind == Shape2D::Kind::Circle ? s.radius : 0.0f; }

b2Transform Identity() {
  b2Transform xf;
  xf.SetIdentity();
  return xf;
}

// Distance between the cores (centre points and polygon outlines), without radii.
b2DistanceOutput CoreDistance(const Core& a, const Core& b) {
  b2DistanceInput in;
  in.proxyA.Set(a.points, a.count, 0);
  in.proxyB.Set(b.points, b.count, 0);
  in.transformA = Identity();
  in.transformB = Identity();
  in.useRadii = false;
  b2SimplexCache cache{};
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out;
}

// Contact of two shapes that already touch: the separating normal (from the
// target towards the moving shape) and a point on the target's surface.
bool StartContact(const Shape2D& moving, Vector2 translation, const Shape2D& target, ShapeContact2D& out) {
  if (!Overlaps(moving, target)) return false;
  const b2Transform id = Identity();
  b2Manifold m;
  m.pointCount = 0;
  Vector2 normal;
  Vector2 point = moving.center;
  bool haveNormal = false;
  const bool movingCircle = moving.kind == Shape2D::Kind::Circle;
  const bool targetCircle = target.kind == Shape2D::Kind::Circle;
  if (targetCircle && movingCircle) {
    b2CircleShape a = ToB2Circle(target), b = ToB2Circle(moving);
    b2CollideCircles(&m, &a, id, &b, id);
    Vector2 d = moving.center - target.center;
    if (d.SqrMagnitude() > 0) {  // also in the float slack where the manifold is empty
      normal = d.Normalized();
      haveNormal = true;
    }
  } else if (movingCircle) {
    b2PolygonShape a = ToB2Polygon(target);
    b2CircleShape b = ToB2Circle(moving);
    b2CollidePolygonAndCircle(&m, &a, id, &b, id);
    if (m.pointCount > 0) {
      normal = FromB2(m.localNormal);
      Vector2 c = moving.center;
      point = c - normal * Vector2::Dot(c - FromB2(m.localPoint), normal);
      haveNormal = true;
    }
  } else if (!targetCircle) {
    b2PolygonShape a = ToB2Polygon(target), b = ToB2Polygon(moving);
    b2CollidePolygons(&m, &a, id, &b, id);
    if (m.pointCount > 0) {
      b2WorldManifold wm;
      wm.Initialize(&m, id, 0, id, 0);
      normal = FromB2(wm.normal);
      point = {};
      for (int i = 0; i < m.pointCount; ++i) point += FromB2(wm.points[i]);
      point = point / float(m.pointCount);
      haveNormal = true;
    }
  } else {
    b2PolygonShape a = ToB2Polygon(moving);
    b2CircleShape b = ToB2Circle(target);
    b2CollidePolygonAndCircle(&m, &a, id, &b, id);
    if (m.pointCount > 0) {
      normal = -FromB2(m.localNormal);
      haveNormal = true;
    }
  }
  if (!haveNormal) {
    // Touching within float slack (no manifold): the closest points separate.
    b2DistanceOutput d = CoreDistance(CoreOf(target), CoreOf(moving));
    if (d.distance > 0) {
      normal = (FromB2(d.pointB) - FromB2(d.pointA)) / d.distance;
      point = FromB2(d.pointA);
      haveNormal = true;
    }
  }
  if (!haveNormal) {
    // Coincident centres: back out the way the shape came.
    normal = translation.SqrMagnitude() > 0 ? (-translation).Normalized() : Vector2{0, 1};
  }
  if (targetCircle) point = target.center + normal * target.radius;
  out.fraction = 0;
  out.point = point;
  out.normal = normal;
  out.startedInside = true;
  return true;
}

}  // namespace

Shape2D Shape2D::Circle(Vector2 center, float radius) {
  Shape2D s;
  s.kind = Kind::Circle;
  s.center = center;
  s.radius = radius;
  s.valid = Finite(center) && std::isfinite(radius) && radius >= 0;
  return s;
}

Shape2D Shape2D::Quad(const std::array<Vector2, 4>& corners) {
  Shape2D s;
  s.kind = Kind::Polygon;
  s.count = 4;
  for (const Vector2& c : corners)
    if (!Finite(c)) return s;
  float area2 = 0;
  for (size_t i = 0; i < 4; ++i) area2 += Cross(corners[i], corners[(i + 1) % 4]);
  s.vertices = corners;
  if (area2 < 0) std::swap(s.vertices[1], s.vertices[3]);  // same outline, counter-clockwise
  if (!IsConvexCCW(s.vertices, 4)) return s;
  // Area centroid, relative to the first corner for precision.
  Vector2 o = s.vertices[0];
  Vector2 sum;
  float area = 0;
  for (size_t i = 1; i + 1 < 4; ++i) {
    Vector2 a = s.vertices[i] - o, b = s.vertices[i + 1] - o;
    float t = 0.5f * Cross(a, b);
    area += t;
    sum += (a + b) * (t / 3.0f);
  }
  s.center = o + sum / area;
  s.valid = true;
  return s;
}

Shape2D Shape2D::Box(Vector2 center, Vector2 size, float angle) {
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  float c = std::cos(angle * kDeg2Rad), s = std::sin(angle * kDeg2Rad);
  auto corner = [&](float x, float y) { return Vector2{center.x + c * x - s * y, center.y + s * x + c * y}; };
  return Quad({corner(-hx, -hy), corner(hx, -hy), corner(hx, hy), corner(-hx, hy)});
}

Vector2 Shape2D::aabbMin() const {
  if (kind == Kind::Circle) return {center.x - radius, center.y - radius};
  Vector2 m = vertices[0];
  for (int i = 1; i < count; ++i) m = {std::min(m.x, vertices[size_t(i)].x), std::min(m.y, vertices[size_t(i)].y)};
  return m;
}

Vector2 Shape2D::aabbMax() const {
  if (kind == Kind::Circle) return {center.x + radius, center.y + radius};
  Vector2 m = vertices[0];
  for (int i = 1; i < count; ++i) m = {std::max(m.x, vertices[size_t(i)].x), std::max(m.y, vertices[size_t(i)].y)};
  return m;
}

float Shape2D::BoundingRadius() const {
  if (kind == Kind::Circle) return radius;
  float r2 = 0;
  for (int i = 0; i < count; ++i) r2 = std::max(r2, (vertices[size_t(i)] - center).SqrMagnitude());
  return std::sqrt(r2);
}

bool Overlaps(const Shape2D& a, const Shape2D& b) {
  if (!a.valid || !b.valid) return false;
  float reach = RadiusOf(a) + RadiusOf(b) + kTouchSlack;
  if (a.kind == Shape2D::Kind::Circle && b.kind == Shape2D::Kind::Circle)
    return (a.center - b.center).SqrMagnitude() <= reach * reach;
  return CoreDistance(CoreOf(a), CoreOf(b)).distance <= reach;
}

bool ContainsPoint(const Shape2D& s, Vector2 p) {
  if (!s.valid || !Finite(p)) return false;
  if (s.kind == Shape2D::Kind::Circle) {
    float r = s.radius + kTouchSlack;
    return (p - s.center).SqrMagnitude() <= r * r;
  }
  for (int i = 0; i < s.count; ++i) {
    Vector2 a = s.vertices[size_t(i)], b = s.vertices[size_t((i + 1) % s.count)];
    if (Cross(b - a, p - a) < -kTouchSlack * (b - a).Magnitude()) return false;
  }
  return true;
}

namespace {

// A circle moving along `translation` against a circle or polygon, on Box2D's
// shape cast. Box2D stops when the cores are (radiusA + radiusB - skin) apart,
// each radius raised to at least the skin; the radii handed in make that
// distance exactly the real outlines touching.
bool CastCircle(const Shape2D& circle, Vector2 translation, const Shape2D& target, ShapeContact2D& out) {
  const float effA = RadiusOf(target);
  const Core coreA = CoreOf(target);
  const Core coreB = CoreOf(circle);
  const float pA = effA;
  const float pB = std::max(kSkin, effA + circle.radius + kSkin - std::max(effA, kSkin));
  b2ShapeCastInput in;
  in.proxyA.Set(coreA.points, coreA.count, pA);
  in.proxyB.Set(coreB.points, coreB.count, pB);
  in.transformA = Identity();
  in.transformB = Identity();
  in.translationB = ToB2(translation);
  b2ShapeCastOutput o;
  if (b2ShapeCast(&o, &in)) {
    Vector2 n = FromB2(o.normal);
    out.fraction = o.lambda;
    out.normal = n;
    out.point = FromB2(o.point) + n * (effA - std::max(pA, kSkin));
    out.startedInside = false;
    return true;
  }
  if (o.iterations > 0) return false;
  // Box2D gives up without iterating when its first guess already lies within
  // its tolerance: the shapes are a hair apart. Touching, if moving closer.
  b2DistanceOutput d = CoreDistance(coreA, coreB);
  if (d.distance <= 0) return false;
  Vector2 pa = FromB2(d.pointA), pb = FromB2(d.pointB);
  Vector2 n = (pb - pa) / d.distance;
  if (Vector2::Dot(translation, n) >= 0) return false;
  out.fraction = 0;
  out.normal = n;
  out.point = pa + n * effA;
  out.startedInside = false;
  return true;
}

// Two polygons by separating axes over time: exact, with no skin. The moving
// one enters the last axis it crosses at the time of contact.
bool SweepPolygons(const Shape2D& moving, Vector2 translation, const Shape2D& target, ShapeContact2D& out) {
  float enter = -1, exit = 2;
  Vector2 normal;
  auto project = [](const Shape2D& s, Vector2 axis, float& lo, float& hi) {
    lo = hi = Vector2::Dot(s.vertices[0], axis);
    for (int i = 1; i < s.count; ++i) {
      float p = Vector2::Dot(s.vertices[size_t(i)], axis);
      lo = std::min(lo, p);
      hi = std::max(hi, p);
    }
  };
  for (const Shape2D* owner : {&target, &moving}) {
    for (int i = 0; i < owner->count; ++i) {
      Vector2 axis = EdgeNormal(owner->vertices[size_t(i)], owner->vertices[size_t((i + 1) % owner->count)]);
      float a0, a1, b0, b1;
      project(target, axis, a0, a1);
      project(moving, axis, b0, b1);
      float v = Vector2::Dot(translation, axis);
      if (v == 0) {
        if (b1 < a0 || b0 > a1) return false;  // apart on this axis for good
        continue;
      }
      float t0 = (a0 - b1) / v, t1 = (a1 - b0) / v;
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        normal = v > 0 ? -axis : axis;  // from the target towards where the moving one comes from
      }
      exit = std::min(exit, t1);
      if (enter > exit || enter > 1 || exit < 0) return false;
    }
  }
  if (enter < 0) return false;  // overlapping at the start: handled as a start contact
  // Contact point: the middle of where the two touching features meet on the target's face.
  Vector2 tangent{-normal.y, normal.x};
  Vector2 shift = translation * enter;
  float faceA = -1e30f, faceB = 1e30f;
  for (int i = 0; i < target.count; ++i) faceA = std::max(faceA, Vector2::Dot(target.vertices[size_t(i)], normal));
  for (int i = 0; i < moving.count; ++i) faceB = std::min(faceB, Vector2::Dot(moving.vertices[size_t(i)] + shift, normal));
  const float eps = 1e-4f;
  float ta0 = 1e30f, ta1 = -1e30f, tb0 = 1e30f, tb1 = -1e30f;
  for (int i = 0; i < target.count; ++i) {
    Vector2 v = target.vertices[size_t(i)];
    if (Vector2::Dot(v, normal) < faceA - eps) continue;
    float t = Vector2::Dot(v, tangent);
    ta0 = std::min(ta0, t);
    ta1 = std::max(ta1, t);
  }
  for (int i = 0; i < moving.count; ++i) {
    Vector2 v = moving.vertices[size_t(i)] + shift;
    if (Vector2::Dot(v, normal) > faceB + eps) continue;
    float t = Vector2::Dot(v, tangent);
    tb0 = std::min(tb0, t);
    tb1 = std::max(tb1, t);
  }
  float mid = 0.5f * (std::max(ta0, tb0) + std::min(ta1, tb1));
  out.fraction = enter;
  out.normal = normal;
  out.point = normal * faceA + tangent * mid;
  out.startedInside = false;
  return true;
}

}  // namespace

bool CastShape(const Shape2D& moving, Vector2 translation, const Shape2D& target, ShapeContact2D& out) {
  if (!moving.valid || !target.valid || !Finite(translation)) return false;
  if (StartContact(moving, translation, target, out)) return true;
  if (translation.SqrMagnitude() == 0) return false;
  if (moving.kind == Shape2D::Kind::Circle) return CastCircle(moving, translation, target, out);
  if (target.kind == Shape2D::Kind::Polygon) return SweepPolygons(moving, translation, target, out);
  // A polygon meeting a circle is the circle meeting the polygon, moving the
  // other way; the contact is then on the circle, facing back.
  ShapeContact2D flipped;
  if (!CastCircle(target, -translation, moving, flipped)) return false;
  out.fraction = flipped.fraction;
  out.normal = -flipped.normal;
  out.point = target.center + out.normal * target.radius;
  out.startedInside = false;
  return true;
}

bool RaycastShape(const Shape2D& target, Vector2 origin, Vector2 translation, ShapeContact2D& out) {
  if (!target.valid || !Finite(origin) || !Finite(translation) || translation.SqrMagnitude() == 0) return false;
  b2RayCastInput in;
  in.p1 = ToB2(origin);
  in.p2 = ToB2(origin + translation);
  in.maxFraction = 1;
  b2RayCastOutput o;
  bool hit;
  if (target.kind == Shape2D::Kind::Circle) {
    b2CircleShape c = ToB2Circle(target);
    hit = c.RayCast(&o, in, Identity(), 0);
  } else {
    b2PolygonShape p = ToB2Polygon(target);
    hit = p.RayCast(&o, in, Identity(), 0);
  }
  if (!hit) return false;
  out.fraction = o.fraction;
  out.normal = FromB2(o.normal);
  out.point = origin + translation * o.fraction;
  out.startedInside = false;
  return true;
}

}  // namespace qm
