/*
 * Draws one canvas by passing a UiDrawContext down the tree by value, so what an object sets
 * reaches its descendants but not its siblings. Enter folds one object's group, mask and effect
 * into that context; Visit then draws the object's graphics before its children, which therefore
 * land on top. DrawCanvas first runs Enter over the canvas's ancestors.
 */
#include "engine/ui/canvas_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_color_effect.h"

namespace qm {
namespace {

// Boxes that only touch count as empty: x ranges 0..10 and 10..20 give width 0 and false. The
// corners are read before out is written, so out may be the same rect as a.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

// Folds one object's groups, mask and effect into the state; false when
// nothing below can show.
bool Enter(const GameObject& obj, UiDrawContext& ctx) {
  if (const CanvasGroup* g = obj.GetComponent<CanvasGroup>(); g && g->enabled())
    ctx.alpha = (g->ignoreParentGroups() ? 1.0f : ctx.alpha) * g->alpha();
  if (ctx.alpha <= 0) return false;
  if (const RectMask* m = obj.GetComponent<RectMask>(); m && m->enabled())
    if (auto* rt = dynamic_cast<const RectTransform*>(&obj.transform())) {
      Rect box = ctx.ScreenRect(*rt);
      if (ctx.hasClip) {
        if (!Intersect(ctx.clip, box, ctx.clip)) return false;
      } else {
        ctx.clip = box;
        ctx.hasClip = true;
      }
    }
  if (const UiColorEffect* e = obj.GetComponent<UiColorEffect>(); e && e->enabled() && e->factor() > 0) {
    // Grayscale keeps the strongest factor met on the path, while a colour effect replaces the one
    // set above it.
    if (e->mode() == ColorEffectMode::Grayscale) {
      ctx.grayscale = std::max(ctx.grayscale, e->factor());
    } else {
      ctx.effectColor = e->color();
      ctx.effectBlend = e->factor();
    }
  }
  return true;
}

void Visit(Transform& t, UiDrawContext ctx, bool isStart) {
  GameObject& obj = t.gameObject();
  if (!obj.activeInHierarchy()) return;
  // isStart exempts the canvas being drawn, which would otherwise skip itself when it overrides
  // sorting.
  if (!isStart)
    if (const Canvas* c = obj.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting()) return;
  if (!Enter(obj, ctx)) return;
  for (const auto& c : obj.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->Draw(ctx);
  for (Transform* child : t.children()) Visit(*child, ctx, false);
}

}  // namespace

void DrawCanvas(Framebuffer& framebuffer, Engine& engine, const UiSystem& ui, Canvas& canvas) {
  if (!canvas.isActiveAndEnabled()) return;
  UiDrawContext ctx{framebuffer, engine, ui, canvas.worldToScreen(), 1, false, Rect{}, Color::White(), 0, 0};
  // A nested canvas starts from what its ancestors set.
  std::vector<const GameObject*> ancestors;
  for (Transform* p = canvas.transform().parent(); p; p = p->parent()) ancestors.push_back(&p->gameObject());
  // Walked root first, because each step builds on the alpha and clip of the one above.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    if (!Enter(**it, ctx)) return;
  Visit(canvas.transform(), ctx, true);
}

}  // namespace qm
