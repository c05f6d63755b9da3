/*
 * Settles a ScrollRect on one of its content's active children. Positions are the content's
 * anchored coordinate along Axis(), and PanelPosition turns a panel index into the one that
 * centres it. Start runs Init, which places the current panel at once; OnBeginDrag notes where the
 * content was, and OnEndDrag picks a panel from distance and speed and hands it to GoToPanel.
 * GoToPanel moves the content, stops the scroll view's own motion so the two don't compete, and
 * tells listeners.
 */
#include "engine/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/object_path.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace qm {

ScrollRect* ScrollSnap::scrollRect() const {
  if (GameObject* obj = gameObject().world().Resolve(scroll_))
    if (ScrollRect* s = obj->GetComponent<ScrollRect>()) return s;
  return gameObject().GetComponent<ScrollRect>();
}

int ScrollSnap::Axis() const {
  ScrollRect* s = scrollRect();
  return s && !s->horizontal() && s->vertical() ? 1 : 0;
}

// Indices count active children only, so hiding one shifts those after it.
RectTransform* ScrollSnap::Panel(int index) const {
  ScrollRect* s = scrollRect();
  RectTransform* content = s ? s->content() : nullptr;
  if (!content) return nullptr;
  int i = 0;
  for (Transform* child : content->children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (i++ == index) return dynamic_cast<RectTransform*>(child);
  }
  return nullptr;
}

int ScrollSnap::panelCount() const {
  ScrollRect* s = scrollRect();
  RectTransform* content = s ? s->content() : nullptr;
  if (!content) return 0;
  int n = 0;
  for (Transform* child : content->children())
    if (child->gameObject().activeSelf()) ++n;
  return n;
}

// Example: with the content at -100, the view's centre at 0 and the panel's centre at 800 in view
// space, the result is -100 - 800 = -900. If a piece is missing the result is 0.
float ScrollSnap::PanelPosition(int index) const {
  ScrollRect* s = scrollRect();
  RectTransform* view = s ? s->viewport() : nullptr;
  RectTransform* content = s ? s->content() : nullptr;
  RectTransform* panel = Panel(index);
  if (!view || !content || !panel) return 0;
  int axis = Axis();
  Rect pr = panel->rect();
  Vector3 centre = view->InverseTransformPoint(panel->TransformPoint(Vector3{pr.center().x, pr.center().y, 0}));
  Vector2 viewCentre = view->rect().center();
  float delta = axis == 0 ? viewCentre.x - centre.x : viewCentre.y - centre.y;
  Vector2 p = content->anchoredPosition();
  return (axis == 0 ? p.x : p.y) + delta;
}

int ScrollSnap::NearestPanel() const {
  ScrollRect* s = scrollRect();
  RectTransform* content = s ? s->content() : nullptr;
  int n = panelCount();
  if (!content || n == 0) return 0;
  float now = Axis() == 0 ? content->anchoredPosition().x : content->anchoredPosition().y;
  int best = 0;
  float bestDistance = 1e30f;
  for (int i = 0; i < n; ++i) {
    float d = std::fabs(PanelPosition(i) - now);
    // Strictly less, so a tie goes to the earlier panel.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void ScrollSnap::Init() {
  // Panels placed by a layout group must be in place before they are measured.
  if (ScrollRect* s = scrollRect())
    if (RectTransform* content = s->content()) ForceRebuildLayoutImmediate(*content);
  // The inner max keeps the clamp's bounds in order when there are no panels. Correcting current_
  // here means GoToPanel sees no change: with 3 panels left, 4 becomes 2 and listeners aren't
  // called.
  current_ = std::clamp(current_, 0, std::max(0, panelCount() - 1));
  GoToPanel(current_, false);
}

// The index is clamped, so stepping past either end settles on the end panel again. Listeners are
// called last, with current_ already new, but an animated move is only starting then.
void ScrollSnap::GoToPanel(int index, bool animate) {
  ScrollRect* s = scrollRect();
  RectTransform* content = s ? s->content() : nullptr;
  int n = panelCount();
  if (!content || n == 0) return;
  index = std::clamp(index, 0, n - 1);
  bool changed = index != current_;
  current_ = index;
  s->StopMovement();
  snap_.Kill();
  int axis = Axis();
  float target = PanelPosition(index);
  // Looks the content up on each step, since it may change while the tween runs, and zeroes the
  // velocity so that ScrollRect doesn't coast between steps.
  auto set = [this, axis](float v) {
    ScrollRect* sr = scrollRect();
    RectTransform* c = sr ? sr->content() : nullptr;
    if (!c) return;
    Vector2 p = c->anchoredPosition();
    (axis == 0 ? p.x : p.y) = v;
    c->SetAnchoredPosition(p);
    sr->StopMovement();
  };
  TweenSystem* tweens = Engine::Get().FindService<TweenSystem>();
  if (!animate || snapDuration_ <= 0 || !tweens) {
    set(target);
  } else {
    float from = axis == 0 ? content->anchoredPosition().x : content->anchoredPosition().y;
    snap_ = tweens->Number(from, target, snapDuration_, set).SetEase(ease_).SetUnscaledTime().SetTarget(*this);
  }
  if (changed) onPanelChanged_.Invoke(current_);
}

bool ScrollSnap::isSnapping() const { return snap_.IsPlaying(); }

void ScrollSnap::OnBeginDrag(PointerEventData&) {
  // A running tween would keep overwriting the position the drag sets.
  snap_.Kill();
  ScrollRect* s = scrollRect();
  RectTransform* content = s ? s->content() : nullptr;
  if (content) dragStart_ = Axis() == 0 ? content->anchoredPosition().x : content->anchoredPosition().y;
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
  ScrollRect* s = scrollRect();
  RectTransform* content = s ? s->content() : nullptr;
  RectTransform* panel = Panel(current_);
  if (!content || !panel) return;
  int axis = Axis();
  float now = axis == 0 ? content->anchoredPosition().x : content->anchoredPosition().y;
  float moved = now - dragStart_;
  float speed = axis == 0 ? s->velocity().x : s->velocity().y;
  float panelSize = axis == 0 ? panel->size().x : panel->size().y;
  int target = NearestPanel();
  // With a 500 wide panel and a share of 0.2, a drag of -120 passes the threshold of 100; if panel
  // 1 is still nearest, the step is +1 and the target is panel 2. When the nearest panel already
  // differs, the swipe adds no further step. GoToPanel clamps a target past either end.
  bool swiped = std::fabs(moved) >= swipeDistance_ * panelSize || std::fabs(speed) >= swipeVelocity_;
  if (swiped && target == current_) {
    // Later panels lie right (content moves left) or below (content moves up).
    int step = axis == 0 ? (moved < 0 ? 1 : -1) : (moved > 0 ? 1 : -1);
    target = current_ + step;
  }
  GoToPanel(target, true);
}

void ScrollSnap::Awake() {
  if (!scrollPath_.empty())
    if (Transform* t = FindRelative(transform(), scrollPath_)) scroll_ = t->gameObject().handle();
}

// The tween's setter captures this object, so the tween mustn't outlive it.
void ScrollSnap::OnDestroy() { snap_.Kill(); }

bool ScrollSnap::LoadFields(const Fields& f) {
  scrollPath_ = f.String("scrollRect", scrollPath_);
  snapDuration_ = f.Float("snapDuration", snapDuration_);
  if (f.Has("snapEase")) {
    std::string name = f.String("snapEase");
    // An unknown name is reported and leaves the earlier ease in place.
    if (auto e = ParseEase(name)) ease_ = *e;
    else f.Error("snapEase", "unknown ease \"" + name + "\"");
  }
  swipeDistance_ = f.Float("swipeDistance", swipeDistance_);
  swipeVelocity_ = f.Float("swipeVelocity", swipeVelocity_);
  return f.ok();
}

}  // namespace qm
