// Layout groups place their active children (those not ignoring layout):
// horizontal and vertical rows with padding, spacing, alignment, and optional
// control and forced expansion of the children's sizes. They also report the
// sizes their children add up to, so groups nest and size fitters can fit
// them. Changes are applied by the UI system's next layout pass.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/text/text_layout.h"  // TextAnchor: where content sits in its box
#include "engine/ui/layout_element.h"

namespace qm {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a);

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  // The children placed in the last pass, in sibling order.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  // Queues a layout pass for this group.
  void SetDirty();
  RectTransform* rect() const;

  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // The offset from the start edge where content of this size begins, by the alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Anchors the child to the upper-left corner and places it `pos` units in
  // from the start edge (down from the top for axis 1); a negative `size` keeps its size.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1) const;
  bool LoadGroupFields(const Fields& fields);

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s);
  bool childControlWidth() const { return controlSize_[0]; }
  bool childControlHeight() const { return controlSize_[1]; }
  void SetChildControlWidth(bool on) { Set(controlSize_[0], on); }
  void SetChildControlHeight(bool on) { Set(controlSize_[1], on); }
  bool childForceExpandWidth() const { return forceExpand_[0]; }
  bool childForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpandWidth(bool on) { Set(forceExpand_[0], on); }
  void SetChildForceExpandHeight(bool on) { Set(forceExpand_[1], on); }

  // "padding": [left, right, top, bottom], "childAlignment" ("UpperLeft"...),
  // "spacing", "childControlWidth", "childControlHeight",
  // "childForceExpandWidth", "childForceExpandHeight".
  bool LoadFields(const Fields& fields) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void Set(bool& field, bool on) {
    field = on;
    SetDirty();
  }
  void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

  float spacing_ = 0;
  bool controlSize_[2] = {false, false};
  bool forceExpand_[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace qm
