/*
 * Walks the active canvases front to back and gathers the graphics under a screen point, testing
 * it in each object's own local space. RaycastAll first folds in the groups and masks above a
 * canvas with Enter, then Visit goes down the tree in draw order and appends hits to the list the
 * Walk points at. A canvas's hits are reversed before they join the result, so its last drawn
 * graphic comes first, and RaycastTop takes the front entry.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace qm {
namespace {

struct Walk {
  Affine2 worldToScreen;
  Vector2 screen;
  Canvas* canvas;
  std::vector<RaycastResult>* hits;  // in draw order
  int depth = 0;
};

bool InsideRect(const RectTransform& rt, const Affine2& worldToScreen, Vector2 screen, Vector2* localOut = nullptr) {
  Affine2 m = worldToScreen * ToAffine2(rt.localToWorld());
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  Vector2 local = m.Inverse().Apply(screen);
  if (localOut) *localOut = local;
  Rect r = rt.rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Folds one object's group and mask into `blocks`; false when nothing below can be hit.
bool Enter(const GameObject& obj, const Walk& w, bool& blocks) {
  // A group that ignores its parents starts again from true, so under a group that lets the
  // pointer through it still catches it if its own blocksRaycasts is set.
  if (const CanvasGroup* g = obj.GetComponent<CanvasGroup>(); g && g->enabled())
    blocks = (g->ignoreParentGroups() ? true : blocks) && g->blocksRaycasts();
  if (const RectMask* m = obj.GetComponent<RectMask>(); m && m->enabled())
    if (auto* rt = dynamic_cast<const RectTransform*>(&obj.transform()); rt && !InsideRect(*rt, w.worldToScreen, w.screen))
      return false;
  return true;
}

void Visit(Transform& t, Walk& w, bool blocks, bool isStart) {
  GameObject& obj = t.gameObject();
  if (!obj.activeInHierarchy()) return;
  // The start canvas is exempt, or a canvas that overrides sorting would drop itself; nested ones
  // are kept out of this canvas's order.
  if (!isStart)
    if (const Canvas* c = obj.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting()) return;
  if (!Enter(obj, w, blocks)) return;
  // With blocks false the children are still visited, since a group further down may ignore its
  // parents. The flag is passed by value, so siblings don't affect each other.
  if (blocks) {
    for (const auto& c : obj.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
      RectTransform* rt = g->rectTransform();
      Vector2 local;
      if (!rt) continue;
      InsideRect(*rt, w.worldToScreen, w.screen, &local);
      if (!g->RaycastLocal(local)) continue;
      RaycastResult r;
      r.gameObject = &obj;
      r.handle = obj.handle();
      r.graphic = g;
      r.canvas = w.canvas;
      r.screenPosition = w.screen;
      r.worldPosition = w.canvas->ScreenToWorld(w.screen);
      r.sortingOrder = w.canvas->sortingOrder();
      r.depth = w.depth++;
      w.hits->push_back(r);
    }
  }
  for (Transform* child : t.children()) Visit(*child, w, blocks, false);
}

}  // namespace

std::vector<RaycastResult> RaycastAll(const UiSystem& ui, Vector2 screen) {
  std::vector<RaycastResult> all;
  std::vector<Canvas*> canvases = ui.SortedCanvases();
  // Front to back: the last canvas drawn is hit first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    if (!canvas.isActiveAndEnabled()) continue;
    std::vector<RaycastResult> hits;
    Walk w{canvas.worldToScreen(), screen, &canvas, &hits};
    bool blocks = true;
    std::vector<const GameObject*> ancestors;
    for (Transform* p = canvas.transform().parent(); p; p = p->parent()) ancestors.push_back(&p->gameObject());
    bool reachable = true;
    // Entered from the root down, because a group that ignores its parents must override what was
    // folded in before it.
    for (auto a = ancestors.rbegin(); a != ancestors.rend() && reachable; ++a) reachable = Enter(**a, w, blocks);
    if (!reachable) continue;
    Visit(canvas.transform(), w, blocks, true);
    all.insert(all.end(), hits.rbegin(), hits.rend());
  }
  return all;
}

RaycastResult RaycastTop(const UiSystem& ui, Vector2 screen) {
  std::vector<RaycastResult> all = RaycastAll(ui, screen);
  return all.empty() ? RaycastResult{} : all.front();
}

}  // namespace qm
