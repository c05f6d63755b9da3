/*
 * Supplies what graphics share: mapping local space to the screen, folding effects and alpha into
 * a final colour, and testing points against the rectangle. ScreenRect and PixelScale both build
 * on LocalToScreen.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace qm {

Affine2 UiDrawContext::LocalToScreen(const Transform& t) const { return worldToScreen * ToAffine2(t.localToWorld()); }

Rect UiDrawContext::ScreenRect(const RectTransform& rt) const {
  Affine2 m = LocalToScreen(rt);
  Rect r = rt.rect();
  // All four corners are mapped because under rotation any of them can be the extreme; the result
  // is the upright box around them.
  Vector2 a = m.Apply({r.xMin(), r.yMin()});
  Vector2 b = m.Apply({r.xMax(), r.yMax()});
  Vector2 c = m.Apply({r.xMin(), r.yMax()});
  Vector2 d = m.Apply({r.xMax(), r.yMin()});
  float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return {x0, y0, x1 - x0, y1 - y0};
}

float UiDrawContext::PixelScale(const Transform& t) const {
  Affine2 m = LocalToScreen(t);
  // Uses m.a and m.b alone: 3 and 4 give a scale of 5.
  return std::sqrt(m.a * m.a + m.b * m.b);
}

Color UiDrawContext::Finish(Color c) const {
  Color out = c;
  if (effectBlend > 0) {
    out.r = mathf::Lerp(out.r, effectColor.r, effectBlend);
    out.g = mathf::Lerp(out.g, effectColor.g, effectBlend);
    out.b = mathf::Lerp(out.b, effectColor.b, effectBlend);
  }
  // Applied after the colour blend, so full grayscale also removes the blended hue: pure red
  // becomes 0.299 in all three channels.
  if (grayscale > 0) {
    float l = 0.299f * out.r + 0.587f * out.g + 0.114f * out.b;
    out.r = mathf::Lerp(out.r, l, grayscale);
    out.g = mathf::Lerp(out.g, l, grayscale);
    out.b = mathf::Lerp(out.b, l, grayscale);
  }
  out.a *= alpha;
  return out;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Graphic::RaycastLocal(Vector2 local) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Rect r = rt->rect();
  // Points exactly on an edge count as inside.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void Graphic::SetLayoutDirty() {
  if (RectTransform* rt = rectTransform(); rt && gameObject().activeInHierarchy()) MarkLayoutForRebuild(*rt);
}

bool Graphic::LoadFields(const Fields& f) {
  color_ = f.Colour("color", color_);
  raycastTarget_ = f.Bool("raycastTarget", raycastTarget_);
  return f.ok();
}

}  // namespace qm
