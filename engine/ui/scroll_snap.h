// A pager over a scroll view: its content's active children are the panels.
// When a drag ends it settles on the nearest panel, or on the next one in
// the drag's direction when the swipe went far enough or fast enough, and
// tells its listeners which panel is current.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace qm {

class RectTransform;
class ScrollRect;

class ScrollSnap : public Component, public IBeginDragHandler, public IEndDragHandler {
 public:
  // Collects the panels again and settles on the current one at once.
  void Init();
  int panelCount() const;
  int currentPanel() const { return current_; }
  // Settles on a panel (clamped): tweened, or at once.
  void GoToPanel(int index, bool animate = true);
  void NextPanel() { GoToPanel(current_ + 1); }
  void PreviousPanel() { GoToPanel(current_ - 1); }
  bool isSnapping() const;
  // Hears the new panel whenever a drag or GoToPanel changes it.
  UiEvent<int>& onPanelChanged() { return onPanelChanged_; }

  float snapDuration() const { return snapDuration_; }
  void SetSnapDuration(float s) { snapDuration_ = s; }
  Ease snapEase() const { return ease_; }
  void SetSnapEase(Ease e) { ease_ = e; }
  // A drag this share of a panel's size, or this fast (content units per second), turns the page.
  float swipeDistance() const { return swipeDistance_; }
  void SetSwipeDistance(float share) { swipeDistance_ = share; }
  float swipeVelocity() const { return swipeVelocity_; }
  void SetSwipeVelocity(float v) { swipeVelocity_ = v; }

  ScrollRect* scrollRect() const;

  void OnBeginDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  // "scrollRect" (path, default this object), "snapDuration", "snapEase",
  // "swipeDistance", "swipeVelocity".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override { Init(); }
  void OnDestroy() override;

 private:
  int Axis() const;
  // The content position that centres panel `index` in the viewport.
  float PanelPosition(int index) const;
  int NearestPanel() const;
  RectTransform* Panel(int index) const;

  std::string scrollPath_;
  ObjectHandle scroll_;
  int current_ = 0;
  float dragStart_ = 0;
  float snapDuration_ = 0.25f;
  Ease ease_ = Ease::OutCubic;
  float swipeDistance_ = 0.2f;
  float swipeVelocity_ = 600;
  TweenOf<float> snap_;
  UiEvent<int> onPanelChanged_;
};

}  // namespace qm
