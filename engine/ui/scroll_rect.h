// A scroll view: the content rectangle moves inside the viewport as the
// pointer drags it, with clamped or elastic edges and inertia after release
// (on real time, so it scrolls while the game is paused).
//
// Normalised positions: horizontal 0 shows the left end and 1 the right end;
// vertical 0 shows the bottom and 1 the top. The scrollable length is the
// content's size minus the viewport's along an axis (0 when it fits).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace qm {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  RectTransform* content() const;
  void SetContent(RectTransform* content);
  // The visible window; this object's rectangle when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport);

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  ScrollMovement movementType() const { return movement_; }
  void SetMovementType(ScrollMovement m) { movement_ = m; }
  // Seconds the elastic edge takes to spring back, roughly.
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  // Share of the speed kept after one second of coasting.
  float decelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = r; }

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }
  // Content size minus viewport size, per axis, never below 0.
  Vector2 scrollableLength() const;

  // Listeners hear the normalised position whenever the content moved.
  UiEvent<Vector2>& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  // "content", "viewport" (paths from this object), "horizontal", "vertical",
  // "movementType" ("Unrestricted"/"Elastic"/"Clamped"), "elasticity",
  // "inertia", "decelerationRate".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  void UpdateBounds();
  Box ContentBoundsInView() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalized(float value, int axis);
  bool LocalCursor(const PointerEventData& data, Vector2& out) const;
  void NotifyIfMoved();

  ObjectHandle content_, viewport_;
  std::string contentPath_, viewportPath_;
  bool horizontal_ = true;
  bool vertical_ = true;
  ScrollMovement movement_ = ScrollMovement::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;

  Box view_, contentBox_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  Vector2 lastNotified_{-1e9f, -1e9f};
  UiEvent<Vector2> onValueChanged_;
};

// The critically damped spring step used for elastic edges: moves `current`
// toward `target`, updating `velocity`; `smoothTime` in seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace qm
