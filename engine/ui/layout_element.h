// What layouts ask of their children: minimum, preferred and flexible sizes
// per axis. Images and labels answer from their content; a LayoutElement
// component overrides them (or takes its object out of layouts); layout
// groups answer from their own children.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace qm {

// A negative size means "not set": another element of the object decides.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Layout passes call these before asking the sizes of that axis.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Of several elements on one object, the highest priority that sets a value wins.
  virtual int layoutPriority() const { return 0; }
};

// Something that places rectangles: its own (a size fitter) or its children's (a group).
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// Controls its own rectangle; runs before the groups of its object.
class ILayoutSelfController : public ILayoutController {};
// Controls its children's rectangles.
class ILayoutGroup : public ILayoutController {};

struct LayoutSizes {
  float min = 0;
  float preferred = 0;  // never below min
  float flexible = 0;
};

// The sizes the enabled layout elements on `rect`'s object give along `axis`.
LayoutSizes GetLayoutSizes(const RectTransform& rect, RectAxis axis);
// Whether a LayoutElement takes the object out of its parent's layout.
bool IgnoresLayout(const RectTransform& rect);

class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on);
  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  void SetLayoutPriority(int p) { priority_ = p; SetDirty(); }

  float minWidth() const override { return minWidth_; }
  float preferredWidth() const override { return preferredWidth_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return priority_; }

  // "ignoreLayout", "minWidth", "minHeight", "preferredWidth", "preferredHeight",
  // "flexibleWidth", "flexibleHeight" (-1: unset), "layoutPriority" (1).
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void Set(float& field, float v) {
    field = v;
    SetDirty();
  }
  void SetDirty();

  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int priority_ = 1;
};

}  // namespace qm
