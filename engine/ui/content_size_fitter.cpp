/*
 * Resizes the object's own rectangle, one axis at a time, to its minimum or preferred layout size.
 * The setters and enabling or disabling only mark the layout for rebuild; the size changes in Fit,
 * when SetLayoutHorizontal or SetLayoutVertical is called.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"

namespace qm {

void ContentSizeFitter::Fit(int axis) {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt || fit_[axis] == FitMode::Unconstrained) return;
  RectAxis a = axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical;
  LayoutSizes sizes = GetLayoutSizes(*rt, a);
  rt->SetSizeWithCurrentAnchors(a, fit_[axis] == FitMode::MinSize ? sizes.min : sizes.preferred);
}

void ContentSizeFitter::SetDirty() {
  if (!gameObject().activeInHierarchy()) return;
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) MarkLayoutForRebuild(*rt);
}

bool ContentSizeFitter::LoadFields(const Fields& f) {
  auto read = [&](const char* name, FitMode& out) {
    ReadEnum<FitMode>(f, name,
                      {{"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize},
                       {"PreferredSize", FitMode::PreferredSize}},
                      out);
  };
  // Index 0 is the horizontal axis and 1 the vertical, as Fit expects.
  read("horizontalFit", fit_[0]);
  read("verticalFit", fit_[1]);
  return f.ok();
}

}  // namespace qm
