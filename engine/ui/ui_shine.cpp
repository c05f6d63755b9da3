/*
 * Animates a slanted band of light and draws it over a widget's rectangle. Play resets the sweep,
 * Update moves progress_ on unscaled time or counts down the pause between loops, and Draw turns
 * progress_ into a position. on_ is the switch and playing_ marks a sweep under way; the band
 * shows only when both are true.
 */
#include "engine/ui/ui_shine.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace qm {

UiShine::UiShine() {
  SetColor(Color{1, 1, 1, 0.6f});
  SetRaycastTarget(false);
}

void UiShine::SetOn(bool on) {
  // Setting on again leaves a running sweep alone; Play is the way to restart it.
  if (on == on_) return;
  on_ = on;
  if (on) Play();
  else playing_ = false;
}

void UiShine::Play() {
  on_ = true;
  playing_ = true;
  progress_ = 0;
  wait_ = 0;
}

void UiShine::OnEnable() {
  if (on_) Play();
}

void UiShine::Update() {
  if (!on_) return;
  float dt = float(Engine::Get().time().unscaledDeltaTime);
  if (!playing_) {
    // A single sweep ends here, with on_ still true and nothing drawn.
    if (!loop_) return;
    wait_ -= dt;
    if (wait_ > 0) return;
    playing_ = true;
    progress_ = 0;
  }
  // SetDuration keeps duration_ at 0.01 or more, so this never divides by zero. At 0.8 seconds, a
  // 0.1 second frame adds 0.125.
  progress_ += dt / duration_;
  if (progress_ >= 1) {
    progress_ = 1;
    playing_ = false;
    wait_ = interval_;
  }
}

void UiShine::Draw(const UiDrawContext& ctx) {
  if (!isPlaying()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = ctx.Finish(effectiveColor());
  if (c.a <= 0) return;
  Rect box = ctx.ScreenRect(*rt);
  Rect clip = box;
  if (ctx.hasClip) {
    float x0 = std::max(box.xMin(), ctx.clip.xMin()), y0 = std::max(box.yMin(), ctx.clip.yMin());
    float x1 = std::min(box.xMax(), ctx.clip.xMax()), y1 = std::min(box.yMax(), ctx.clip.yMax());
    // No overlap between the box and the clip area, so there is nothing to draw.
    if (x1 <= x0 || y1 <= y0) return;
    clip = {x0, y0, x1 - x0, y1 - y0};
  }
  // The band's centre line runs from fully left of the box to fully right of it.
  float half = box.width * width_ * 0.5f;
  // For a box from x 0 to 100, 40 high, with width 0.25 and slant 0.35: half is 12.5, shift 14 and
  // travel 139. The centre starts at -26.5, where the band's rightmost corner just touches 0, and
  // ends at 112.5, where its leftmost corner touches 100.
  float shift = box.height * slant_;
  float travel = box.width + 2 * half + shift;
  float centre = box.xMin() - half - shift + travel * progress_;
  Color edge = c;
  edge.a = 0;
  auto v = [](float x, float y, Color col) { return MeshVertex{{x, y}, col}; };
  float y0 = box.yMin(), y1 = box.yMax();
  // Two slanted quads: transparent edges, bright centre.
  MeshVertex l0 = v(centre - half, y0, edge), l1 = v(centre - half + shift, y1, edge);
  MeshVertex m0 = v(centre, y0, c), m1 = v(centre + shift, y1, c);
  MeshVertex r0 = v(centre + half, y0, edge), r1 = v(centre + half + shift, y1, edge);
  DrawTriangle(ctx.framebuffer, l0, m0, m1, nullptr, &clip);
  DrawTriangle(ctx.framebuffer, l0, m1, l1, nullptr, &clip);
  DrawTriangle(ctx.framebuffer, m0, r0, r1, nullptr, &clip);
  DrawTriangle(ctx.framebuffer, m0, r1, m1, nullptr, &clip);
}

bool UiShine::LoadFields(const Fields& f) {
  Graphic::LoadFields(f);
  on_ = f.Bool("on", on_);
  playing_ = on_;
  loop_ = f.Bool("loop", loop_);
  SetDuration(f.Float("duration", duration_));
  SetInterval(f.Float("interval", interval_));
  width_ = std::max(0.01f, f.Float("width", width_));
  slant_ = f.Float("slant", slant_);
  // The fallback is false, not the current value, so a template must ask for raycasts explicitly.
  SetRaycastTarget(f.Bool("raycastTarget", false));
  return f.ok();
}

}  // namespace qm
