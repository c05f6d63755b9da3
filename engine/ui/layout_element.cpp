/*
 * Merges what the layout elements on one object report into a single set of sizes, and lets a
 * LayoutElement component override them or take its object out of layouts. Both queries read the
 * object's LayoutCache. Runtime changes to a LayoutElement queue a rebuild through SetDirty, while
 * LoadFields only stores values.
 */
#include "engine/ui/layout_element.h"

#include <climits>

#include "engine/assets/fields.h"
#include "engine/ui/layout_cache.h"
#include "engine/ui/layout_rebuilder.h"

namespace qm {

LayoutSizes GetLayoutSizes(const RectTransform& rect, RectAxis axis) {
  // One walk over the components for all three values: layouts ask per child.
  float values[3] = {0, 0, 0};
  // Each of the three values keeps its own winning priority. With a label preferring 120 at
  // priority 0 and a LayoutElement setting only a minimum of 200 at priority 1, min is 200 and
  // preferred stays 120 until the return raises it to 200.
  int priorities[3] = {INT_MIN, INT_MIN, INT_MIN};
  bool horizontal = axis == RectAxis::Horizontal;
  for (const LayoutCache::Element& entry : LayoutCacheOf(rect).elements) {
    const ILayoutElement* e = entry.element;
    if (!entry.component->isActiveAndEnabled()) continue;
    int priority = e->layoutPriority();
    float v[3] = {horizontal ? e->minWidth() : e->minHeight(), horizontal ? e->preferredWidth() : e->preferredHeight(),
                  horizontal ? e->flexibleWidth() : e->flexibleHeight()};
    for (int i = 0; i < 3; ++i) {
      if (priority < priorities[i] || v[i] < 0) continue;
      if (priority > priorities[i]) {
        values[i] = v[i];
        priorities[i] = priority;
      } else if (v[i] > values[i]) {
        values[i] = v[i];
      }
    }
  }
  return {values[0], std::max(values[0], values[1]), values[2]};
}

bool IgnoresLayout(const RectTransform& rect) {
  const LayoutElement* e = LayoutCacheOf(rect).layoutElement;
  // A disabled LayoutElement no longer hides its object from the parent's layout.
  return e && e->enabled() && e->ignoreLayout();
}

void LayoutElement::SetIgnoreLayout(bool on) {
  ignoreLayout_ = on;
  SetDirty();
}

void LayoutElement::SetDirty() {
  if (!gameObject().activeInHierarchy()) return;
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) MarkLayoutForRebuild(*rt);
}

bool LayoutElement::LoadFields(const Fields& f) {
  ignoreLayout_ = f.Bool("ignoreLayout", ignoreLayout_);
  minWidth_ = f.Float("minWidth", minWidth_);
  minHeight_ = f.Float("minHeight", minHeight_);
  preferredWidth_ = f.Float("preferredWidth", preferredWidth_);
  preferredHeight_ = f.Float("preferredHeight", preferredHeight_);
  flexibleWidth_ = f.Float("flexibleWidth", flexibleWidth_);
  flexibleHeight_ = f.Float("flexibleHeight", flexibleHeight_);
  priority_ = f.Int("layoutPriority", priority_);
  return f.ok();
}

}  // namespace qm
