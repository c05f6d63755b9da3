/*
 * The tween reads and writes the position through a reference tested at each use, so a rectangle
 * that is gone is skipped.
 */
#include "battle/flow/ui/ui_rect_tween.h"

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"

namespace qm {

TweenOf<Vector2> MoveAnchored(RectTransform& rect, Vector2 to, float seconds) {
  TweenSystem& tweens = Engine::Get().Service<TweenSystem>();
  // Without this, an older slide would keep writing the same position.
  tweens.KillTarget(rect);
  Ref<RectTransform> weak(&rect);
  return tweens.To<Vector2>(
      rect, [weak] { return weak ? weak->anchoredPosition() : Vector2{}; },
      [weak](Vector2 v) {
        if (RectTransform* r = weak.Get()) r->SetAnchoredPosition(v);
      },
      to, seconds);
}

}  // namespace qm
