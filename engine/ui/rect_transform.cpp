/*
 * Derives a rectangle and a local position from anchors, pivot, anchored position and size delta.
 * Setters store new values and run Apply, which recomputes both, moves the base transform and
 * passes a changed rectangle on to child rectangles and the layout rebuilder. In the other
 * direction, OnLocalChanged turns outside moves of the local position back into an anchored
 * position, and applying_ keeps the two from feeding each other. LayoutCacheOf keeps each object's
 * layout components and child rectangles at hand, so the casts are repeated only after a change.
 */
#include "engine/ui/rect_transform.h"

#include "engine/assets/fields.h"
#include "engine/core/world.h"
#include "engine/ui/layout_cache.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"

namespace qm {
namespace {

float Axis(Vector2 v, RectAxis axis) { return axis == RectAxis::Horizontal ? v.x : v.y; }
void SetAxis(Vector2& v, RectAxis axis, float value) { (axis == RectAxis::Horizontal ? v.x : v.y) = value; }

}  // namespace

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

// A root and a child of a plain transform look alike here: both give null.
RectTransform* RectTransform::parentRectTransform() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::parentRect() const {
  if (const RectTransform* p = parentRectTransform()) return p->rect();
  return {};
}

// The point anchoredPosition_ is measured from, the pivot's fraction of the way between the
// anchors. With anchors 0 and 1, pivot 0.5 and a parent starting at -100 and 200 wide, it is -100
// + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  return {parent.x + parent.width * mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
          parent.y + parent.height * mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::Apply() {
  placed_ = true;
  // The old parent may be gone by the time of a re-parent, so a handle is kept for looking it up
  // later.
  if (lastParent_ != parent()) {
    lastParent_ = parent();
    lastParentHandle_ = lastParent_ ? lastParent_->gameObject().handle() : ObjectHandle{};
  }
  Rect pr = parentRect();
  // The anchors' span plus the delta: a parent 400 wide, anchors 0.25 and 0.75 and a delta of -20
  // give 400 * 0.5 - 20 = 180.
  Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  Vector2 local = AnchorReference(pr) + anchoredPosition_;
  Vector3 current = localPosition();
  appliedLocal_ = local;
  if (current.x != local.x || current.y != local.y) {
    // While this is set OnLocalChanged returns at once, so the move is not taken for one from
    // outside.
    applying_ = true;
    SetLocalPosition({local.x, local.y, current.z});
    applying_ = false;
  }
  // A pure move ends here: children depend on this rectangle, not on where it sits in the parent.
  if (r == rect_) return;
  rect_ = r;
  ++rectVersion_;
  // rect_ has to be stored by now, since each child reads it through parentRect.
  for (RectTransform* rt : LayoutCacheOf(*this).rectChildren) rt->Apply();
  NotifyLayout();
}

void RectTransform::Refresh() { Apply(); }

void RectTransform::NotifyLayout() {
  if (!gameObject().activeInHierarchy()) return;
  MarkLayoutForRebuild(*this);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Apply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Apply();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}

void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Apply();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Apply();
}

void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  Apply();
}

// With pivot 0.5, anchored position 10 and delta 100, the lower offset is 10 - 50 = -40 and the
// upper one 10 + 50 = 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one. With pivot 0.5, position 10 and
// delta 100, going from -40 to -20 gives delta 80 and position 20, so the upper offset is still
// 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
  Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  // Growing by the offset while the pivot moves by its share of it leaves offsetMin unchanged.
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Rect pr = parentRect();
  float parentSize = axis == RectAxis::Horizontal ? pr.width : pr.height;
  // Apply's size formula solved for the delta: with anchors 0 and 1 in a parent 300 wide, a size
  // of 250 stores -50.
  SetAxis(sizeDelta_, axis, size - parentSize * (Axis(anchorMax_, axis) - Axis(anchorMin_, axis)));
  Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  RectAxis axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? RectAxis::Vertical : RectAxis::Horizontal;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = end ? 1.0f : 0.0f;
  SetAxis(anchorMin_, axis, anchor);
  SetAxis(anchorMax_, axis, anchor);
  SetAxis(sizeDelta_, axis, size);
  float p = Axis(pivot_, axis);
  // From the top or right edge, inward is negative. Inset 10, size 40 and pivot 0.5 give -10 - 20
  // = -30 there, and 10 + 20 = 30 from the left or bottom.
  SetAxis(anchoredPosition_, axis, end ? -inset - size * (1 - p) : inset + size * p);
  Apply();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  return {Vector3{rect_.xMin(), rect_.yMin(), 0}, Vector3{rect_.xMin(), rect_.yMax(), 0},
          Vector3{rect_.xMax(), rect_.yMax(), 0}, Vector3{rect_.xMax(), rect_.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4& m = localToWorld();
  for (Vector3& c : corners) c = m.MultiplyPoint(c);
  return corners;
}

void RectTransform::OnLocalChanged() {
  if (applying_) return;
  Vector3 lp = localPosition();
  Vector2 local{lp.x, lp.y};
  if (!placed_) {
    // Placement before the first layout (template fields, construction):
    // the position given is the anchored one relative to the anchors.
    anchoredPosition_ = local - AnchorReference(parentRect());
    Apply();
    return;
  }
  if (parent() != lastParent_) {
    // Taken before Apply, which overwrites lastParentHandle_ with the new parent.
    ObjectHandle oldParent = lastParentHandle_;
    // A world-keeping re-parent moved the local position; a local one did not.
    if (!(local == appliedLocal_)) anchoredPosition_ = local - AnchorReference(parentRect());
    Apply();
    if (gameObject().activeInHierarchy()) {
      if (GameObject* old = gameObject().world().Resolve(oldParent))
        if (auto* oldRect = dynamic_cast<RectTransform*>(&old->transform())) MarkLayoutForRebuild(*oldRect);
      NotifyLayout();
    }
    return;
  }
  if (!(local == appliedLocal_)) {
    // A plain move cannot change the size, so the anchored position is updated without Apply or a
    // layout rebuild.
    anchoredPosition_ = local - AnchorReference(parentRect());
    appliedLocal_ = local;
    return;
  }
  // Sibling order, rotation or scale: the parent's layout may depend on order.
  NotifyLayout();
}

void RectTransform::OnEnable() {
  if (!placed_) Apply();
  NotifyLayout();
}

// It is the parent's layout that loses a child, so the parent is marked directly.
void RectTransform::OnDisable() {
  if (RectTransform* p = parentRectTransform())
    if (p->gameObject().activeInHierarchy()) MarkLayoutForRebuild(*p);
}

bool RectTransform::LoadFields(const Fields& f) {
  anchorMin_ = f.Vec2("anchorMin", anchorMin_);
  anchorMax_ = f.Vec2("anchorMax", anchorMax_);
  pivot_ = f.Vec2("pivot", pivot_);
  anchoredPosition_ = f.Vec2("anchoredPosition", anchoredPosition_);
  sizeDelta_ = f.Vec2("sizeDelta", sizeDelta_);
  Apply();
  // The offsets are solved from the pivot, position and delta just loaded, so they come last and
  // override those. Each leaves the other's corner alone, so both can be given.
  if (f.Has("offsetMin")) SetOffsetMin(f.Vec2("offsetMin"));
  if (f.Has("offsetMax")) SetOffsetMax(f.Vec2("offsetMax"));
  return f.ok();
}

// Built on first use and checked for changes on each call. The entries are raw pointers to
// components and children, so call again after a change instead of keeping them.
const LayoutCache& LayoutCacheOf(const RectTransform& rect) {
  if (!rect.layoutCache_) rect.layoutCache_ = std::make_unique<LayoutCache>();
  LayoutCache& cache = *rect.layoutCache_;
  const auto& components = rect.gameObject().components();
  uint64_t lastSerial = components.empty() ? 0 : components.back()->serial();
  // Components are only appended or removed, so the count and the newest one tell a change.
  if (cache.componentCount != components.size() || cache.lastSerial != lastSerial) {
    cache.componentCount = components.size();
    cache.lastSerial = lastSerial;
    cache.elements.clear();
    cache.selfControllers.clear();
    cache.groups.clear();
    cache.layoutElement = nullptr;
    // One component can enter several lists, but a self controller stays out of groups; the first
    // LayoutElement wins.
    for (const auto& c : components) {
      if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) cache.elements.push_back({c.get(), e});
      if (auto* lc = dynamic_cast<ILayoutController*>(c.get())) {
        if (dynamic_cast<ILayoutSelfController*>(lc)) cache.selfControllers.push_back({c.get(), lc});
        else cache.groups.push_back({c.get(), lc});
      }
      if (!cache.layoutElement)
        if (auto* le = dynamic_cast<LayoutElement*>(c.get())) cache.layoutElement = le;
    }
  }
  if (cache.children != rect.children()) {
    cache.children = rect.children();
    // Plain transforms are left out, so Apply does not go below them. Nothing is lost, as
    // rectangles under them have an empty parentRect anyway.
    cache.rectChildren.clear();
    for (Transform* child : cache.children)
      if (auto* rc = dynamic_cast<RectTransform*>(child)) cache.rectChildren.push_back(rc);
  }
  return cache;
}

}  // namespace qm
