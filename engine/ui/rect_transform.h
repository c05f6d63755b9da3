// The rectangle placement of UI elements: anchors in the parent's rectangle,
// a pivot, an anchored position and a size delta. Every object of a screen or
// popup layout has one; canvases, layout groups and scroll views drive them.
//
// Conventions: rectangles are in the object's local space with the pivot at
// the origin, y up. The local position follows the rectangle values (set it
// and the anchored position changes to match). A new parent keeps the anchored
// position and size delta when the local position stayed (a local re-parent),
// else keeps the world position.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace qm {

struct LayoutCache;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Transform {
 public:
  RectTransform();
  ~RectTransform() override;

  // 0..1 of the parent's rectangle.
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  // 0..1 of this rectangle, bottom-left origin.
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  // The pivot's offset from the anchor reference point, in parent units.
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  // The size beyond the anchors' span (the full size when both anchors meet).
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // Lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // Local rectangle, the pivot at (0, 0).
  Rect rect() const { return rect_; }
  Vector2 size() const { return {rect_.width, rect_.height}; }
  // Changes the size along one axis keeping the anchors (sizeDelta follows).
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors to one parent edge, `inset` units in, `size` long.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  // All four values at once (layout groups and canvases place this way).
  void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);

  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The parent's rectangle, or an empty one at the origin for roots and
  // children of plain transforms.
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;
  // Bumped whenever rect() changes.
  uint32_t rectVersion() const { return rectVersion_; }

  // "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" ([x, y]),
  // then "offsetMin" / "offsetMax" when given.
  bool LoadFields(const Fields& fields) override;

  // Recomputes the rectangle and local position from the stored values.
  void Refresh();

 protected:
  void OnLocalChanged() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 AnchorReference(const Rect& parent) const;
  void Apply();
  void NotifyLayout();
  friend const LayoutCache& LayoutCacheOf(const RectTransform& rect);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  Rect rect_{-50, -50, 100, 100};
  Vector2 appliedLocal_;
  const Transform* lastParent_ = nullptr;  // compared only, never followed
  ObjectHandle lastParentHandle_;
  uint32_t rectVersion_ = 1;
  bool applying_ = false;
  bool placed_ = false;
  mutable std::unique_ptr<LayoutCache> layoutCache_;
};

}  // namespace qm
