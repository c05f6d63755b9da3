/*
 * Draws a world object's text at a size in whole pixels worked out from the camera and transform.
 * Draw combines both maps, takes the font size from the length of the mapped y axis, and centres
 * the text on the object's origin through the shared TextRenderer service. The rim is the same
 * text drawn eight times around the spot, before the text itself.
 */
#include "engine/text/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/text/text_renderer.h"

namespace qm {
namespace {

// Screen pixels per world unit along y of the full map (scale included).
float PixelsPerUnit(const Affine2& toScreen) { return std::hypot(toScreen.c, toScreen.d); }

}  // namespace

// Must stay in step with the size worked out in Draw. A characterSize of 0.5 at 64 pixels per unit
// gives 32.
int TextMesh::PixelSize(const Affine2& worldToScreen) const {
  const Affine2 toScreen = worldToScreen * ToAffine2(transform().localToWorld());
  return int(std::lround(characterSize_ * PixelsPerUnit(toScreen)));
}

Bounds TextMesh::bounds() const {
  const Matrix4x4& m = transform().localToWorld();
  const Vector3 c = m.MultiplyPoint({0, 0, 0});
  const Vector3 up = m.MultiplyVector({0, characterSize_, 0});
  // A generous box: a number is a few characters wide.
  const float h = std::fabs(up.y) + std::fabs(up.x);
  // Counts bytes, and at least one, so empty text still has a width. Four letters at an unrotated
  // height of 0.5 give 0.5 * 0.6 * 4 = 1.2.
  const float w = h * 0.6f * float(std::max<size_t>(text_.size(), 1));
  return Bounds{c, Vector3{w * 0.5f + h, h, 0}};
}

void TextMesh::Draw(const RenderContext& context) {
  if (text_.empty()) return;
  TextRenderer* renderer = Engine::Get().FindService<TextRenderer>();
  if (!renderer || !renderer->ok()) return;
  const Affine2 toScreen = context.worldToScreen * ToAffine2(transform().localToWorld());
  const int size = int(std::lround(characterSize_ * PixelsPerUnit(toScreen)));
  if (size < 2) return;
  const Color tint = color_ * ResolveSpriteLook(properties(), Color::White()).shading.tint;
  if (tint.a <= 0) return;
  const Vector2 centre = toScreen.Apply({0, 0});
  TextStyle style;
  style.fontSize = size;
  style.bold = bold_;
  style.alignment = TextAnchor::MiddleCenter;
  style.horizontalOverflow = HorizontalOverflow::Overflow;
  style.verticalOverflow = VerticalOverflow::Overflow;
  style.richText = false;
  // The box serves only for centring: both overflows are on, so text wider than this estimate is
  // neither wrapped nor cut.
  const float w = float(size) * 0.7f * float(text_.size()) + float(size);
  const float h = float(size) * 1.5f;
  const Rect box{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  if (outlineWidth_ > 0 && outlineColor_.a > 0) {
    TextStyle rim = style;
    rim.color = outlineColor_;
    // The rim fades along with the text instead of staying behind as a dark shape.
    rim.color.a *= tint.a;
    const float o = outlineWidth_;
    // These are screen pixels, so the rim keeps its thickness when the view zooms.
    const Vector2 offsets[] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, -o}, {-o, o}, {o, o}};
    renderer->DrawTextCopies(context.framebuffer, box, offsets, rim, text_, context.clip);
  }
  style.color = tint;
  renderer->DrawText(context.framebuffer, box, style, text_, context.clip);
}

bool TextMesh::LoadFields(const Fields& fields) {
  Renderer::LoadFields(fields);
  text_ = fields.String("text", text_);
  color_ = fields.Colour("color", color_);
  characterSize_ = fields.Float("characterSize", characterSize_);
  bold_ = fields.Bool("bold", bold_);
  outlineWidth_ = fields.Float("outlineWidth", outlineWidth_);
  outlineColor_ = fields.Colour("outlineColor", outlineColor_);
  return true;
}

}  // namespace qm
