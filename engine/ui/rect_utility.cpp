/*
 * Chains a transform's world matrix with its canvas's worldToScreen into one affine map, and sends
 * points through the map or its inverse. Without an enabled canvas above, the canvas step is left
 * at the default transform.
 */
#include "engine/ui/rect_utility.h"

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace qm {

Canvas* CanvasOf(const Transform& t) {
  for (const Transform* at = &t; at; at = at->parent())
    if (Canvas* c = at->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

static Affine2 LocalToScreen(const Transform& t) {
  Canvas* canvas = CanvasOf(t);
  Affine2 w = canvas ? canvas->worldToScreen() : Affine2{};
  return w * ToAffine2(t.localToWorld());
}

Vector2 ScreenToLocalPoint(const Transform& t, Vector2 screen) { return LocalToScreen(t).Inverse().Apply(screen); }

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local) {
  Affine2 m = LocalToScreen(rect);
  // A scale of zero on one axis flattens the map, which then has no inverse; `local` is left
  // untouched.
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  local = m.Inverse().Apply(screen);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
  Rect r = rect.rect();
  // Edges count as inside, so a point on a border shared by two rectangles is in both.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 WorldToScreenPoint(const Transform& t, Vector3 world) {
  Canvas* canvas = CanvasOf(t);
  Affine2 w = canvas ? canvas->worldToScreen() : Affine2{};
  return w.Apply({world.x, world.y});
}

}  // namespace qm
