/*
 * Scrolls a texture by moving the image's UV rectangle a little each frame. Begin fixes the size
 * of that rectangle once at Start, and Update then changes its offset alone, reading the last
 * offset back from the image.
 */
#include "ui/widgets/ui_raw_image_uv_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace qm {

namespace {

// Far from 0 the texture offset would lose precision; the texture repeats,
// so starting again at 0 cannot be seen.
float Wrap(float v) { return v < -10 || v > 10 ? 0 : v; }

}  // namespace

bool UIRawImageUVAnimation::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Image", Image);
  speedX = fields.Float("speedX", speedX);
  speedY = fields.Float("speedY", speedY);
  divide = fields.Float("divide", divide);
  return fields.ok();
}

void UIRawImageUVAnimation::Awake() {
  UIWidget::Awake();
  // An image set through the fields wins; otherwise the one on this object is used.
  if (!Image) Image.Set(gameObject().GetComponent<RawImage>());
}

void UIRawImageUVAnimation::Start() { Begin(); }

void UIRawImageUVAnimation::Begin() {
  RawImage* image = Image.get();
  if (!image) return;
  Rect rect;
  if (auto* rt = dynamic_cast<RectTransform*>(&image->transform())) rect = rt->rect();
  // The width follows the image's aspect so that tiles are not stretched: with divide 7, a 200 by
  // 100 image gets 14 by 7 repeats. A height of zero would divide by zero, so it falls back to
  // divide.
  width = rect.height > 0 ? divide * rect.width / rect.height : divide;
  height = divide;
  image->SetUvRect({0, 0, width, height});
}

// The cloud covers the image with exactly one copy of the texture and takes no account of divide
// or the aspect.
void UIRawImageUVAnimationCloud::Begin() {
  width = 1;
  height = 1;
  if (RawImage* image = Image.get()) image->SetUvRect({0, 0, 1, 1});
}

void UIRawImageUVAnimation::Update() {
  RawImage* image = Image.get();
  if (!image) return;
  const float dt = float(Engine::Get().time().unscaledDeltaTime);
  Rect uv = image->uvRect();
  image->SetUvRect({Wrap(uv.x + speedX * dt), Wrap(uv.y + speedY * dt), width, height});
}

}  // namespace qm
