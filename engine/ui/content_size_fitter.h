// Sizes its own rectangle to what its layout content asks for (a label's
// text, a group's children) along each axis, keeping the anchors.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/layout_element.h"

namespace qm {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component, public ILayoutSelfController {
 public:
  FitMode horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode m) { fit_[0] = m; SetDirty(); }
  FitMode verticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode m) { fit_[1] = m; SetDirty(); }

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

  // "horizontalFit", "verticalFit": "Unconstrained" | "MinSize" | "PreferredSize".
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void Fit(int axis);
  void SetDirty();
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace qm
