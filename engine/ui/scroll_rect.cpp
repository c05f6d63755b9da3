/*
 * Scrolls a content rectangle within a viewport by rewriting its anchored position. Both boxes,
 * view_ and contentBox_, are in the viewport's local space; UpdateBounds refreshes them, and
 * CalculateOffset compares them to find the shift that closes a gap at an edge. During a drag
 * OnDrag sets the position while LateUpdate samples velocity_; afterwards LateUpdate springs or
 * coasts the content with it. LateUpdate also tells listeners of a changed normalised position,
 * including moves made by code.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/ui/object_path.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/ui_fields.h"

namespace qm {
namespace {

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& Ref(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content follows a pull past its edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // Example: 100 units past the edge of a 500 unit view gives (1 - 1 / 1.11) * 500, about 49.5.
  // The result nears viewSize without passing it and keeps the sign of overStretching.
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) and stays between 0 and 1 for x >= 0, so a long frame can't make the step
  // blow up.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
  }
  return output;
}

RectTransform* ScrollRect::content() const {
  GameObject* obj = gameObject().world().Resolve(content_);
  return obj ? dynamic_cast<RectTransform*>(&obj->transform()) : nullptr;
}

void ScrollRect::SetContent(RectTransform* content) {
  content_ = content ? content->gameObject().handle() : ObjectHandle{};
}

RectTransform* ScrollRect::viewport() const {
  if (GameObject* obj = gameObject().world().Resolve(viewport_))
    if (auto* rt = dynamic_cast<RectTransform*>(&obj->transform())) return rt;
  return dynamic_cast<RectTransform*>(&transform());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = viewport ? viewport->gameObject().handle() : ObjectHandle{};
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewport();
  if (!view) return;
  Rect r = view->rect();
  view_ = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
  contentBox_ = ContentBoundsInView();
}

// Boxes the transformed corners, so scaled or rotated content is measured by its extent along the
// view's axes.
ScrollRect::Box ScrollRect::ContentBoundsInView() const {
  RectTransform* view = viewport();
  RectTransform* c = content();
  if (!view || !c) return {};
  Matrix4x4 toView = view->worldToLocal() * c->localToWorld();
  Box b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vector3& corner : c->GetLocalCorners()) {
    Vector3 p = toView.MultiplyPoint(corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view counts as the view's size, placed by its pivot.
  Rect vr = view->rect();
  Vector2 viewSize{vr.width, vr.height};
  Vector2 size = b.max - b.min;
  Vector2 centre = (b.min + b.max) * 0.5f;
  Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // Example: content at y 200 to 500 in a view from 0 to 500, with pivot 1, has an excess of
    // 200; its centre moves from 350 to 250, giving 0 to 500. Short content resting at the top
    // thus shows no gap.
    float excess = Get(viewSize, axis) - Get(size, axis);
    if (excess > 0) {
      Ref(centre, axis) -= excess * (Get(pivot, axis) - 0.5f);
      Ref(size, axis) = Get(viewSize, axis);
    }
  }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

// The delta is a move not yet made, added to the stored box, so UpdateBounds must have run since
// the content last moved. In a view from 0 to 500, content from 20 to 1020 leaves a gap at the
// left and gives x = -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movement_ == ScrollMovement::Unrestricted) return offset;
  Vector2 min = contentBox_.min, max = contentBox_.max;
  if (horizontal_) {
    min.x += delta.x;
    max.x += delta.x;
    float maxOffset = view_.max.x - max.x, minOffset = view_.min.x - min.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical_) {
    min.y += delta.y;
    max.y += delta.y;
    float maxOffset = view_.max.y - max.y, minOffset = view_.min.y - min.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content();
  if (!c) return;
  Vector2 current = c->anchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position == current) return;
  c->SetAnchoredPosition(position);
  UpdateBounds();
}

float ScrollRect::horizontalNormalizedPosition() const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  float cs = contentBox_.size().x, vs = view_.size().x;
  // With nothing to scroll the divisor below would be zero or negative, so the answer is one end
  // or the other.
  if (cs <= vs || mathf::Approximately(cs, vs)) return view_.min.x > contentBox_.min.x ? 1.0f : 0.0f;
  return (view_.min.x - contentBox_.min.x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  float cs = contentBox_.size().y, vs = view_.size().y;
  if (cs <= vs || mathf::Approximately(cs, vs)) return view_.min.y > contentBox_.min.y ? 1.0f : 0.0f;
  return (view_.min.y - contentBox_.min.y) / (cs - vs);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalized(p.x, 0);
  SetNormalized(p.y, 1);
}

// The value isn't clamped, and the horizontal and vertical switches aren't consulted. Example: for
// 1000 units of content, a view from 0 to 500 and value 0.5, the content's low edge belongs at 0 -
// 0.5 * 500 = -250, and the anchored position shifts by the distance to there. Zeroing the speed
// keeps the content from coasting off again.
void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  float hidden = Get(contentBox_.size(), axis) - Get(view_.size(), axis);
  float contentMin = Get(view_.min, axis) - value * hidden;
  Vector2 anchored = c->anchoredPosition();
  float next = Get(anchored, axis) + contentMin - Get(contentBox_.min, axis);
  if (std::fabs(Get(anchored, axis) - next) > 0.01f) {
    Ref(anchored, axis) = next;
    c->SetAnchoredPosition(anchored);
    Ref(velocity_, axis) = 0;
    UpdateBounds();
  }
}

Vector2 ScrollRect::scrollableLength() const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  Vector2 d = contentBox_.size() - view_.size();
  return {std::max(0.0f, d.x), std::max(0.0f, d.y)};
}

// Measured in the viewport's space, which doesn't move with the content, so scrolling doesn't
// alter the drag distance.
bool ScrollRect::LocalCursor(const PointerEventData& data, Vector2& out) const {
  RectTransform* view = viewport();
  return view && ScreenPointToLocalPointInRectangle(*view, data.position, out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  // When the cursor can't be placed dragging_ isn't set, and OnDrag then does nothing.
  if (!LocalCursor(data, pointerStart_)) return;
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* c = content();
  if (!c || !dragging_) return;
  Vector2 cursor;
  if (!LocalCursor(data, cursor)) return;
  UpdateBounds();
  // The whole travel since the drag began is added to the starting position, so edge corrections
  // don't pile up from event to event.
  Vector2 position = contentStart_ + (cursor - pointerStart_);
  Vector2 offset = CalculateOffset(position - c->anchoredPosition());
  // Puts the content back at the edge; the elastic case then returns part of the pull. With
  // offset.x = -100 and a 500 wide view RubberDelta gives about -49.5, so the content ends 49.5
  // past the edge.
  position += offset;
  if (movement_ == ScrollMovement::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::NotifyIfMoved() {
  Vector2 p = normalizedPosition();
  if (p == lastNotified_) return;
  // Stored before the call, so a move made by a listener differs from it and is reported by the
  // next LateUpdate.
  lastNotified_ = p;
  onValueChanged_.Invoke(p);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  float dt = float(Engine::Get().time().unscaledDeltaTime);
  Vector2 offset = CalculateOffset({});
  if (dt > 0) {
    if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
      Vector2 position = c->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float& v = Ref(velocity_, axis);
        if (movement_ == ScrollMovement::Elastic && Get(offset, axis) != 0) {
          float current = Get(position, axis);
          Ref(position, axis) = SmoothDamp(current, current + Get(offset, axis), v, elasticity_, dt);
          if (std::fabs(v) < 1) v = 0;
        } else if (inertia_) {
          // With a rate of 0.135, a speed of 600 falls to 81 after one second at any frame rate.
          // Below 1 it is cut to 0, or the tail would drag on.
          v *= std::pow(deceleration_, dt);
          if (std::fabs(v) < 1) v = 0;
          Ref(position, axis) += v * dt;
        } else {
          v = 0;
        }
      }
      // Trims a coasting step that would cross an edge, measured from where the content still is.
      if (movement_ == ScrollMovement::Clamped) position += CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
      // Blends toward this frame's speed, by a sixth at dt = 1/60, which evens out jerky pointer
      // moves. It needs last frame's position, so previousPosition_ is updated only afterwards.
      Vector2 fresh = (c->anchoredPosition() - previousPosition_) / dt;
      velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
    }
  }
  previousPosition_ = c->anchoredPosition();
  NotifyIfMoved();
}

void ScrollRect::Awake() {
  if (!contentPath_.empty()) {
    Transform* t = FindRelative(transform(), contentPath_);
    if (!t) Log::Warning("ScrollRect '" + gameObject().name() + "': no content at '" + contentPath_ + "'");
    content_ = t ? t->gameObject().handle() : ObjectHandle{};
  }
  if (!viewportPath_.empty())
    if (Transform* t = FindRelative(transform(), viewportPath_)) viewport_ = t->gameObject().handle();
  if (RectTransform* c = content()) previousPosition_ = c->anchoredPosition();
}

// Paths are only stored here; Awake resolves them, so loading them later doesn't change the
// targets.
bool ScrollRect::LoadFields(const Fields& f) {
  contentPath_ = f.String("content", contentPath_);
  viewportPath_ = f.String("viewport", viewportPath_);
  horizontal_ = f.Bool("horizontal", horizontal_);
  vertical_ = f.Bool("vertical", vertical_);
  ReadEnum<ScrollMovement>(f, "movementType",
                           {{"Unrestricted", ScrollMovement::Unrestricted}, {"Elastic", ScrollMovement::Elastic},
                            {"Clamped", ScrollMovement::Clamped}},
                           movement_);
  elasticity_ = f.Float("elasticity", elasticity_);
  inertia_ = f.Bool("inertia", inertia_);
  deceleration_ = f.Float("decelerationRate", deceleration_);
  return f.ok();
}

}  // namespace qm
