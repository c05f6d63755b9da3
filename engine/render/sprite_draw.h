// Drawing one sprite with its look: simple or 9-sliced, flipped, filled and
// outlined. SpriteRenderer draws in world units through a camera; the UI
// toolkit draws into screen rectangles.
#pragma once

#include "engine/render/raster.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_shading.h"

namespace qm {

enum class SpriteDrawMode { Simple, Sliced };

struct SpriteDrawOptions {
  SpriteDrawMode mode = SpriteDrawMode::Simple;
  bool flipX = false;  // mirrors across the local origin (the pivot)
  bool flipY = false;
  FillSettings fill;   // simple mode only
};

// `localToScreen` maps the sprite's local space (world units, origin at the
// pivot) to screen pixels. `slicedSize` is the local size of a sliced sprite
// (the sprite's own size when zero); its borders keep their size in units.
void DrawSprite(Framebuffer& fb, const Sprite& sprite, const Affine2& localToScreen, const SpriteLook& look,
                const SpriteDrawOptions& options, Vector2 slicedSize = {}, const Rect* clip = nullptr);

// Fills a screen rectangle with the sprite: stretched, or 9-sliced with its
// borders `borderScale` screen pixels per texel. Flips mirror within the rectangle.
void DrawSpriteRect(Framebuffer& fb, const Sprite& sprite, const Rect& screenRect, const SpriteLook& look,
                    const SpriteDrawOptions& options, float borderScale = 1, const Rect* clip = nullptr);

}  // namespace qm
