/*
 * Measures a row or column of children and then places them, one axis at a time. The
 * CalculateLayoutInput methods collect the children and store minimum, preferred and flexible
 * totals per axis; the SetLayout methods read those totals back to share out the group's real
 * size. Each axis must therefore be calculated before it is placed, and the horizontal calculation
 * comes first because it fills the child list that the later steps use. An axis index of 0 means
 * horizontal and 1 vertical throughout.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/ui/layout_cache.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"

namespace qm {
namespace {

float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* LayoutGroup::rect() const { return dynamic_cast<RectTransform*>(&transform()); }

void LayoutGroup::SetDirty() {
  if (!gameObject().activeInHierarchy()) return;
  if (RectTransform* rt = rect()) MarkLayoutForRebuild(*rt);
}

void LayoutGroup::SetPadding(RectOffset p) {
  padding_ = p;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  childAlignment_ = a;
  SetDirty();
}

// Rebuilds the child list from scratch in each pass, so children that were deactivated or now
// ignore layout drop out. Without a RectTransform the list stays empty.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  RectTransform* self = rect();
  if (!self) return;
  for (RectTransform* rc : LayoutCacheOf(*self).rectChildren) {
    if (!rc->gameObject().activeInHierarchy() || IgnoresLayout(*rc)) continue;
    rectChildren_.push_back(rc);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = int(childAlignment_);
  // Relies on the nine anchors being numbered row by row: value 5 gives 1.0 across (5 % 3 = 2) and
  // 0.5 down (5 / 3 = 1).
  return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float requiredSpace = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  float available = Along(rect()->size(), axis);
  // With size 300, content 180 and padding of 10 on both sides, the surplus is 100, so centred
  // content starts at 10 + 50 = 60. When the content does not fit, the surplus is negative and
  // centred or end-aligned content moves back past the start padding.
  float surplus = available - requiredSpace;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  Vector2 sizeDelta = child.sizeDelta();
  Vector2 anchored = child.anchoredPosition();
  if (size >= 0) (axis == 0 ? sizeDelta.x : sizeDelta.y) = size;
  float s = Along(sizeDelta, axis);
  float p = Along(child.pivot(), axis);
  // The anchored position locates the pivot, not the edge. A child 100 wide with pivot 0.5 placed
  // at 10 gets x = 60; on the vertical axis the same numbers give y = -60, since y grows upwards
  // from the top anchor.
  if (axis == 0) anchored.x = pos + s * p;
  else anchored.y = -pos - s * (1 - p);
  child.SetPlacement({0, 1}, {0, 1}, anchored, sizeDelta);
}

bool LayoutGroup::LoadGroupFields(const Fields& f) {
  if (f.Has("padding")) {
    std::vector<float> p = f.FloatList("padding");
    // A list of the wrong length reports an error and leaves the old padding in place.
    if (p.size() == 4) padding_ = {p[0], p[1], p[2], p[3]};
    else f.Error("padding", "expected [left, right, top, bottom]");
  }
  ReadTextAnchor(f, "childAlignment", childAlignment_);
  return f.ok();
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  spacing_ = s;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
  // A child whose size is not controlled counts with its present size as both minimum and
  // preferred, so it is never squeezed in the totals.
  if (!controlSize_[axis]) {
    min = Along(child.sizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    LayoutSizes s = GetLayoutSizes(child, axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical);
    min = s.min;
    preferred = s.preferred;
    flexible = s.flexible;
  }
  // Forced expansion gives the child at least one share of spare space; a larger flexible value,
  // such as 3, is kept.
  if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = axis == 0 ? padding_.horizontal() : padding_.vertical();
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True across the row or column, where children overlap in extent and the largest counts; false
  // along it, where they add up. A vertical group is across on axis 0 and along on axis 1.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // The loop adds spacing after each child, one more than there are gaps. Three children of 50
  // with spacing 10 and total padding 20 give 20 + 180 - 10 = 190.
  if (!alongOtherAxis && !rectChildren_.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = Along(rect()->size(), axis);
  bool controlSize = controlSize_[axis];
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  if (alongOtherAxis) {
    float innerSize = size - (axis == 0 ? padding_.horizontal() : padding_.vertical());
    for (RectTransform* child : rectChildren_) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, min, preferred, flexible);
      // A flexible child fills the inner size and others stop at their preferred size, but neither
      // goes below its minimum. With size 200, inner size 180, minimum 50 and preferred 100, the
      // result is 180 or 100. The inner max keeps the upper bound from falling below the lower,
      // which std::clamp requires.
      float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
      float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // Aligns the child within its cell without resizing it: a child of 40 in a cell of 100,
        // centred, moves in by 30.
        float offsetInCell = (required - Along(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding_.left : padding_.top;
  float itemFlexibleMultiplier = 0;
  float surplus = size - totalPreferred_[axis];
  // Spare space either moves the whole block by the alignment, when nothing is flexible, or is
  // split by flexible share: 100 spare over a total of 2 adds 50 per unit. The stored total
  // includes padding, which is taken off because GetStartOffset adds it again.
  if (surplus > 0) {
    if (totalFlexible_[axis] == 0)
      pos = GetStartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding_.horizontal() : padding_.vertical()));
    else if (totalFlexible_[axis] > 0)
      itemFlexibleMultiplier = surplus / totalFlexible_[axis];
  }
  // Below the preferred total, children shrink together towards their minimums. With totals of 100
  // and 300 and a size of 200 the factor is 0.5, so a child with minimum 20 and preferred 60 gets
  // 40. Equal totals skip the division, which would be by zero.
  float minMaxLerp = 0;
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, min, preferred, flexible);
    float childSize = mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - Along(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    // Advances by the cell size, not the child's own, so an uncontrolled child still takes up its
    // full share.
    pos += childSize + spacing_;
  }
}

bool HorizontalOrVerticalLayoutGroup::LoadFields(const Fields& f) {
  LoadGroupFields(f);
  spacing_ = f.Float("spacing", spacing_);
  controlSize_[0] = f.Bool("childControlWidth", controlSize_[0]);
  controlSize_[1] = f.Bool("childControlHeight", controlSize_[1]);
  forceExpand_[0] = f.Bool("childForceExpandWidth", forceExpand_[0]);
  forceExpand_[1] = f.Bool("childForceExpandHeight", forceExpand_[1]);
  return f.ok();
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Must run before CalcAlongAxis, which sums the list collected here.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace qm
