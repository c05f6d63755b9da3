// Signed-distance shapes and the small canvas the catalogue painters draw
// them on: anti-aliased coverage, an outline band and two-tone shading.
// Shared by the flat-picture painter and the figure painter.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace qm::paint {

using Sdf = std::function<float(Vector2)>;  // signed distance in pixels, negative inside

inline float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

inline Sdf Circle(Vector2 c, float r) {
  return [=](Vector2 p) { return Length(p - c) - r; };
}

inline Sdf Ellipse(float a, float b) {
  // Distance approximated by scaling the unit-circle distance; exact enough for outlines.
  return [=](Vector2 p) {
    float k = Length({p.x / a, p.y / b});
    return (k - 1.0f) * std::min(a, b);
  };
}

inline Sdf Box(Vector2 c, Vector2 half, float r) {
  r = std::min(r, std::min(half.x, half.y));
  return [=](Vector2 p) {
    Vector2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}

inline Sdf Polygon(std::vector<Vector2> v) {
  Vector2 lo = v[0], hi = v[0];
  for (Vector2 p : v) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return [v = std::move(v), lo, hi](Vector2 p) {
    // Well outside the bounding box the box's distance is close enough:
    // nothing there is drawn, and it is far cheaper than every edge.
    const float ox = std::max({lo.x - p.x, p.x - hi.x, 0.0f}), oy = std::max({lo.y - p.y, p.y - hi.y, 0.0f});
    if (ox > 4 || oy > 4) return std::sqrt(ox * ox + oy * oy);
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vector2 e = v[j] - v[i], w = p - v[i];
      Vector2 b = w - e * mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
      d = std::min(d, Vector2::Dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

inline Sdf Union(Sdf a, Sdf b) {
  return [=](Vector2 p) { return std::min(a(p), b(p)); };
}
inline Sdf Subtract(Sdf a, Sdf b) {
  return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
inline Sdf Intersect(Sdf a, Sdf b) {
  return [=](Vector2 p) { return std::max(a(p), b(p)); };
}
inline Sdf Rotate(Sdf a, float degrees) {
  float c = std::cos(-degrees * kDeg2Rad), s = std::sin(-degrees * kDeg2Rad);
  return [=](Vector2 p) { return a(Vector2{c * p.x - s * p.y, s * p.x + c * p.y}); };
}

// Polygon from points given in -1..1 units, scaled by `sx`, `sy` and moved to `c`.
inline Sdf UnitPolygon(std::initializer_list<Vector2> pts, Vector2 c, float sx, float sy) {
  std::vector<Vector2> v;
  for (Vector2 p : pts) v.push_back({c.x + p.x * sx, c.y + p.y * sy});
  return Polygon(std::move(v));
}

inline Sdf Star(Vector2 c, float outer, float inner) {
  std::vector<Vector2> v;
  for (int i = 0; i < 10; ++i) {
    float a = kPi / 2 + i * kPi / 5;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(std::move(v));
}

inline Sdf Heart(Vector2 c, float s) {
  Sdf lobes = Union(Circle({c.x - 0.48f * s, c.y + 0.32f * s}, 0.52f * s), Circle({c.x + 0.48f * s, c.y + 0.32f * s}, 0.52f * s));
  return Union(lobes, UnitPolygon({{-0.93f, 0.18f}, {0.93f, 0.18f}, {0, -0.95f}}, c, s, s));
}

inline Sdf Gem(Vector2 c, float sx, float sy) {
  return UnitPolygon({{-0.6f, 0.95f}, {0.6f, 0.95f}, {1, 0.35f}, {0, -1}, {-1, 0.35f}}, c, sx, sy);
}

inline Sdf Shield(Vector2 c, float sx, float sy) {
  return UnitPolygon({{-1, 0.95f}, {0, 1}, {1, 0.95f}, {1, 0.05f}, {0.8f, -0.45f}, {0.45f, -0.8f}, {0, -1},
                      {-0.45f, -0.8f}, {-0.8f, -0.45f}, {-1, 0.05f}},
                     c, sx, sy);
}

// A capsule: the segment a-b thickened by r.
inline Sdf Segment(Vector2 a, Vector2 b, float r) {
  return [=](Vector2 p) {
    Vector2 pa = p - a, ba = b - a;
    float h = mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(1e-6f, Vector2::Dot(ba, ba)));
    return Length(pa - ba * h) - r;
  };
}

struct Canvas {
  int w, h;
  std::vector<Color> px;  // premultiplied
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, Color::Clear()) {}
  // Centre of pixel (x, row) in area coordinates, y up.
  Vector2 At(int x, int row) const { return {x + 0.5f - w * 0.5f, h * 0.5f - (row + 0.5f)}; }
  void Over(int x, int row, Color c, float coverage) {
    float a = mathf::Clamp01(c.a * coverage);
    if (a <= 0) return;
    Color& d = px[static_cast<size_t>(row) * w + x];
    float k = 1 - a;
    d = Color{c.r * a + d.r * k, c.g * a + d.g * k, c.b * a + d.b * k, a + d.a * k};
  }
};

inline float Coverage(float d) { return mathf::Clamp01(0.5f - d); }

inline Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Color Tint(const Color& c, float toWhite) { return Color::Lerp(c, Color{1, 1, 1, c.a}, toWhite); }

// A filled shape with its outline band and, when two-tone, a darker lower
// rim and a light upper rim.
// `reach` (when above 0) bounds the shape: it lies within that many pixels
// of `centre`, so pixels further out are skipped.
inline void PaintBody(Canvas& cv, const Sdf& sdf, const Color& fill, const Color* outline, float outlineWidth, bool twoTone, float rim,
               Vector2 centre = {}, float reach = 0) {
  const float ow = outline ? outlineWidth : 0;
  const Color dark = Shade(fill, 0.76f), light = Tint(fill, 0.32f);
  int x0 = 0, x1 = cv.w, r0 = 0, r1 = cv.h;
  if (reach > 0) {
    x0 = std::max(0, static_cast<int>(cv.w * 0.5f + centre.x - reach - 2));
    x1 = std::min(cv.w, static_cast<int>(cv.w * 0.5f + centre.x + reach + 2));
    r0 = std::max(0, static_cast<int>(cv.h * 0.5f - centre.y - reach - 2));
    r1 = std::min(cv.h, static_cast<int>(cv.h * 0.5f - centre.y + reach + 2));
  }
  for (int row = r0; row < r1; ++row)
    for (int x = x0; x < x1; ++x) {
      Vector2 p = cv.At(x, row);
      float d = sdf(p);
      float cov = Coverage(d);
      if (cov <= 0) continue;
      Color tone = fill;
      // Distances change at most one per pixel moved, so deep inside no rim can reach.
      if (twoTone && d > -(rim + ow + 1)) {
        // Near the bottom edge a point a rim lower is outside; near the top, one a half rim higher.
        float below = sdf({p.x, p.y - rim}) + ow;
        float above = sdf({p.x, p.y + rim * 0.5f}) + ow;
        tone = Color::Lerp(tone, dark, mathf::Clamp01(0.5f + below));
        tone = Color::Lerp(tone, light, mathf::Clamp01(0.5f + above) * mathf::Clamp01(0.5f - below));
      }
      if (outline) tone = Color::Lerp(*outline, tone, Coverage(d + ow));
      cv.Over(x, row, tone, cov);
    }
}

inline void PaintPlain(Canvas& cv, const Sdf& sdf, const Color& color) {
  for (int row = 0; row < cv.h; ++row)
    for (int x = 0; x < cv.w; ++x) {
      float cov = Coverage(sdf(cv.At(x, row)));
      if (cov > 0) cv.Over(x, row, color, cov);
    }
}

}  // namespace qm::paint
