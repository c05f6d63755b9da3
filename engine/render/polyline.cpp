/*
 * Turns a path into a strip of triangles: each kept point gets a left and a right edge vertex,
 * offset along the joint's normal, and each pair of neighbours is filled by two triangles sharing
 * those vertices.
 */
#include "engine/render/polyline.h"

#include <algorithm>
#include <cmath>

namespace qm {

void DrawPolyline(Framebuffer& fb, const std::vector<PolylinePoint>& points, const Affine2& worldToScreen,
                  const Texture* texture, const Rect* clip) {
  // Drop repeated points: they have no direction.
  std::vector<const PolylinePoint*> pts;
  for (const PolylinePoint& p : points)
    if (pts.empty() || (p.position - pts.back()->position).SqrMagnitude() > 1e-12f) pts.push_back(&p);
  if (pts.size() < 2) return;

  const size_t n = pts.size();
  std::vector<MeshVertex> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = pts[i]->position;
    const Vector2 dIn = i > 0 ? (p - pts[i - 1]->position).Normalized() : Vector2{};
    const Vector2 dOut = i + 1 < n ? (pts[i + 1]->position - p).Normalized() : Vector2{};
    Vector2 dir = (dIn + dOut).Normalized();
    // Opposite directions cancel to nearly zero, which has no normal, so one segment's own
    // direction is used.
    if (dir.SqrMagnitude() < 0.5f) dir = i + 1 < n ? dOut : dIn;  // a full turn back
    const Vector2 normal{-dir.y, dir.x};
    // Mitre: keep the edges parallel to both segments, capped so sharp turns do not spike.
    float scale = 1;
    const Vector2 seg = i + 1 < n ? dOut : dIn;
    const float cosHalf = std::fabs(Vector2::Dot(normal, Vector2{-seg.y, seg.x}));
    // cosHalf is the cosine of half the turn. A right-angle turn gives 0.707 and a scale of 1.41;
    // the cap of 2 takes over for turns sharper than 120 degrees.
    if (cosHalf > 1e-3f) scale = std::min(2.0f, 1.0f / cosHalf);
    const Vector2 offset = normal * (pts[i]->width * 0.5f * scale);
    left[i] = MeshVertex{worldToScreen.Apply(p + offset), pts[i]->color, pts[i]->u, 1};
    right[i] = MeshVertex{worldToScreen.Apply(p - offset), pts[i]->color, pts[i]->u, 0};
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    DrawTriangle(fb, left[i], right[i], left[i + 1], texture, clip);
    DrawTriangle(fb, right[i], right[i + 1], left[i + 1], texture, clip);
  }
}

}  // namespace qm
