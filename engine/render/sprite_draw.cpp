/*
 * Turns one sprite, a look and draw options into textured quads on a framebuffer. Both public
 * entry points reduce their input to a local rectangle plus a transform to the screen, one placing
 * it around the sprite's pivot, the other centring it on a given screen rectangle. From there the
 * picture goes out as a single stretched quad, or as up to nine when the mode is Sliced and the
 * sprite has a border. Nothing is kept between calls, and the caller's order of calls decides what
 * covers what.
 */
#include "engine/render/sprite_draw.h"

#include <algorithm>

namespace qm {

namespace {

// Maps the unit square onto a local rectangle, mirrored across the local axes when flipped.
Affine2 RectMap(const Rect& local, bool flipX, bool flipY) {
  Affine2 m = Affine2::Translate(local.x, local.y) * Affine2::Scale(local.width, local.height);
  // The mirror is applied after the placement, so it turns about the local origin and not the
  // rectangle's own middle: x from -0.25 to 0.75 becomes -0.75 to 0.25.
  return Affine2::Scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f) * m;
}

void DrawSimple(Framebuffer& fb, const Sprite& sprite, const Affine2& toScreen, const Rect& local, const SpriteLook& look,
                const SpriteDrawOptions& options, const Rect* clip) {
  if (look.outline) {
    // The grown silhouette behind the picture, scaled like it.
    const float r = static_cast<float>(sprite.outlineRadius());
    // Local units per sprite pixel, so the outline stretches with the picture. With a radius of 2,
    // a sprite 100 pixels wide and a local width of 1, kx is 0.01 and the grown width 1.04.
    const float kx = local.width / static_cast<float>(sprite.rect.width);
    const float ky = local.height / static_cast<float>(sprite.rect.height);
    const Rect grown{local.x - r * kx, local.y - r * ky, local.width + 2 * r * kx, local.height + 2 * r * ky};
    const Texture& mask = sprite.OutlineMask();
    TexturedQuad oq;
    oq.texture = &mask;
    oq.source = Rect{0, 0, static_cast<float>(mask.width()), static_cast<float>(mask.height())};
    oq.toScreen = toScreen * RectMap(grown, options.flipX, options.flipY);
    oq.shading.tint = look.outlineColor;
    // Shares the picture's dissolve so that both vanish together; the rest of the look's shading
    // is not passed to the outline.
    oq.shading.dissolve = look.shading.dissolve;
    DrawQuad(fb, oq, clip);
  }
  TexturedQuad q;
  q.texture = sprite.texture;
  q.source = Rect{static_cast<float>(sprite.rect.x), static_cast<float>(sprite.rect.y),
                  static_cast<float>(sprite.rect.width), static_cast<float>(sprite.rect.height)};
  q.toScreen = toScreen * RectMap(local, options.flipX, options.flipY);
  q.uv = look.uv;
  q.repeat = look.scrolled;
  q.shading = look.shading;
  // Must follow the copy of the look's shading, which would otherwise overwrite the fill chosen in
  // the options.
  q.shading.fill = options.fill;
  DrawQuad(fb, q, clip);
}

// Nine pieces: corners keep their size, edges stretch one way, the centre both.
// Borders are in local units; they shrink together when the rect is too small.
void DrawNine(Framebuffer& fb, const Sprite& sprite, const Affine2& toScreen, const Rect& local, Vector4 border,
              const SpriteLook& look, const SpriteDrawOptions& options, const Rect* clip) {
  // Borders of 30 and 10 in a width of 20 give 0.5, so they become 15 and 5 and the middle column
  // has no width left. The division happens only when the borders exceed a positive width, so the
  // divisor is never zero.
  const float sx = (border.x + border.z) > local.width ? local.width / (border.x + border.z) : 1.0f;
  const float sy = (border.y + border.w) > local.height ? local.height / (border.y + border.w) : 1.0f;
  const float lx[4] = {local.x, local.x + border.x * sx, local.xMax() - border.z * sx, local.xMax()};
  const float ly[4] = {local.y, local.y + border.y * sy, local.yMax() - border.w * sy, local.yMax()};
  const PixelRect& r = sprite.rect;
  // Texel columns left to right, rows bottom to top (texture rows run down).
  const float tx[4] = {static_cast<float>(r.x), r.x + sprite.border.x, r.x + r.width - sprite.border.z,
                       static_cast<float>(r.x + r.width)};
  // For y 10, height 50, bottom border 8 and top border 6 this gives 60, 52, 16, 10. The values
  // fall as j rises, which is why a source rectangle starts at ty[j + 1].
  const float ty[4] = {static_cast<float>(r.y + r.height), r.y + r.height - sprite.border.y, r.y + sprite.border.w,
                       static_cast<float>(r.y)};
  // Applied outside each piece's own placement, so the nine mirror as one picture and the corners
  // change sides.
  const Affine2 flip = Affine2::Scale(options.flipX ? -1.0f : 1.0f, options.flipY ? -1.0f : 1.0f);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Rect piece{lx[i], ly[j], lx[i + 1] - lx[i], ly[j + 1] - ly[j]};
      const Rect source{tx[i], ty[j + 1], tx[i + 1] - tx[i], ty[j] - ty[j + 1]};
      // A side without a border, or a middle squeezed to nothing, yields an empty piece.
      if (piece.width <= 0 || piece.height <= 0 || source.width <= 0 || source.height <= 0) continue;
      TexturedQuad q;
      q.texture = sprite.texture;
      q.source = source;
      q.toScreen = toScreen * flip * Affine2::Translate(piece.x, piece.y) * Affine2::Scale(piece.width, piece.height);
      q.shading = look.shading;
      DrawQuad(fb, q, clip);
    }
}

}  // namespace

void DrawSprite(Framebuffer& fb, const Sprite& sprite, const Affine2& localToScreen, const SpriteLook& look,
                const SpriteDrawOptions& options, Vector2 slicedSize, const Rect* clip) {
  if (!sprite.texture || sprite.rect.width <= 0 || sprite.rect.height <= 0) return;
  const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
  if (options.mode == SpriteDrawMode::Sliced && sprite.hasBorder()) {
    // Both components must be positive; if either is not, the sprite's own size replaces the pair.
    Vector2 size = (slicedSize.x > 0 && slicedSize.y > 0) ? slicedSize : sprite.size();
    const Rect local{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
    // Border pixels become local units: 12 pixels at 100 per unit make 0.12, whatever size the
    // sprite is stretched to.
    DrawNine(fb, sprite, localToScreen, local, Vector4{sprite.border.x / ppu, sprite.border.y / ppu, sprite.border.z / ppu, sprite.border.w / ppu},
             look, options, clip);
    return;
  }
  Vector2 size = sprite.size();
  // A borderless sprite in Sliced mode still takes the requested size, stretched whole; other
  // modes ignore it.
  if (options.mode == SpriteDrawMode::Sliced && slicedSize.x > 0 && slicedSize.y > 0) size = slicedSize;
  const Rect local{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
  DrawSimple(fb, sprite, localToScreen, local, look, options, clip);
}

void DrawSpriteRect(Framebuffer& fb, const Sprite& sprite, const Rect& screenRect, const SpriteLook& look,
                    const SpriteDrawOptions& options, float borderScale, const Rect* clip) {
  if (!sprite.texture || sprite.rect.width <= 0 || sprite.rect.height <= 0) return;
  if (screenRect.width <= 0 || screenRect.height <= 0) return;
  // Local space: screen pixels centred on the rectangle, so flips stay inside it.
  const Vector2 c = screenRect.center();
  const Affine2 toScreen = Affine2::Translate(c.x, c.y);
  const Rect local{-screenRect.width * 0.5f, -screenRect.height * 0.5f, screenRect.width, screenRect.height};
  if (options.mode == SpriteDrawMode::Sliced && sprite.hasBorder()) {
    const Vector4& b = sprite.border;
    // Local units are screen pixels here, so borderScale is screen pixels per border pixel, and
    // neither pixelsPerUnit nor the pivot plays a part.
    DrawNine(fb, sprite, toScreen, local, Vector4{b.x * borderScale, b.y * borderScale, b.z * borderScale, b.w * borderScale}, look,
             options, clip);
  } else {
    DrawSimple(fb, sprite, toScreen, local, look, options, clip);
  }
}

}  // namespace qm
