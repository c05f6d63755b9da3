#include "engine/ui/layout_rebuilder.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/layout_cache.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace qm {
namespace {

bool AnyEnabled(const std::vector<LayoutCache::Controller>& list) {
  for (const auto& c : list)
    if (c.component->isActiveAndEnabled()) return true;
  return false;
}

bool IsLayoutGroup(const Transform* t) {
  auto* rt = dynamic_cast<const RectTransform*>(t);
  return rt && AnyEnabled(LayoutCacheOf(*rt).groups);
}

bool IsController(const RectTransform& rt) {
  const LayoutCache& cache = LayoutCacheOf(rt);
  return AnyEnabled(cache.groups) || AnyEnabled(cache.selfControllers);
}

// The outermost rectangle of the chain of layout groups directly above
// `rect`, or `rect` itself when it controls a layout; null when no layout
// depends on it.
RectTransform* LayoutRoot(RectTransform& rect) {
  RectTransform* root = &rect;
  for (Transform* p = rect.parent(); IsLayoutGroup(p); p = p->parent()) root = static_cast<RectTransform*>(p);
  if (root == &rect && !IsController(rect)) return nullptr;
  return root;
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// Sizes are measured children first: a parent's sizes sum its children's.
template <class F>
void Calculate(RectTransform& rect, F&& step) {
  if (!rect.gameObject().activeInHierarchy()) return;
  const LayoutCache& cache = LayoutCacheOf(rect);
  bool any = false;
  for (const auto& e : cache.elements) any = any || e.component->isActiveAndEnabled();
  // Below a rectangle without layout elements nothing feeds this layout.
  if (!any && !AnyEnabled(cache.groups)) return;
  for (RectTransform* child : cache.rectChildren) Calculate(*child, step);
  for (const auto& e : cache.elements)
    if (e.component->isActiveAndEnabled()) step(*e.element);
}

// Placement runs parents first: children are placed inside their parent's
// final rectangle. Self-sizing controllers go before the groups of their object.
template <class F>
void Control(RectTransform& rect, F&& step) {
  if (!rect.gameObject().activeInHierarchy()) return;
  const LayoutCache& cache = LayoutCacheOf(rect);
  if (!AnyEnabled(cache.selfControllers) && !AnyEnabled(cache.groups)) return;
  for (const auto& c : cache.selfControllers)
    if (c.component->isActiveAndEnabled()) step(*c.controller);
  for (const auto& c : cache.groups)
    if (c.component->isActiveAndEnabled()) step(*c.controller);
  for (RectTransform* child : cache.rectChildren) Control(*child, step);
}

void Rebuild(RectTransform& root) {
  Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

UiSystem* CurrentUi() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindService<UiSystem>() : nullptr;
}

}  // namespace

void MarkLayoutForRebuild(RectTransform& rect) {
  UiSystem* ui = CurrentUi();
  if (!ui || ui->inLayoutPass()) return;
  ui->QueueLayout(rect);
}

void ForceRebuildLayoutImmediate(RectTransform& root) {
  UiSystem::LayoutPassScope scope(CurrentUi());
  Rebuild(root);
}

void RebuildMarkedLayouts(const std::vector<RectTransform*>& marked) {
  std::vector<std::pair<int, RectTransform*>> roots;
  for (RectTransform* rect : marked)
    if (RectTransform* root = LayoutRoot(*rect))
      if (std::none_of(roots.begin(), roots.end(), [&](const auto& r) { return r.second == root; }))
        roots.push_back({Depth(*root), root});
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, root] : roots) Rebuild(*root);
}

}  // namespace qm
