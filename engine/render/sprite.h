// A named picture: a rectangle of an atlas texture with its pivot, scale and
// 9-slice borders. Sprite renderers, UI images and particles draw sprites.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace qm {

class Sprite {
 public:
  std::string name;
  std::string atlas;                 // name of the atlas holding it
  const Texture* texture = nullptr;  // owned by the atlas
  PixelRect rect;                    // in the texture, from its top-left corner
  Vector2 pivot{0.5f, 0.5f};         // 0..1 of the rect, from its bottom-left corner
  float pixelsPerUnit = 100;
  Vector4 border;                    // 9-slice insets in pixels: x left, y bottom, z right, w top

  // Size in world units at scale 1.
  Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // Local-space box relative to the pivot, in world units.
  Bounds bounds() const;
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

  // White silhouette grown by outlineRadius() pixels on every side, drawn
  // behind the sprite for outlines; built on first use and kept.
  const Texture& OutlineMask() const;
  int outlineRadius() const;

  // Every texel of the rect fully opaque, so drawing it plainly hides what
  // lies beneath. Worked out on first use and kept until the texture's
  // pixels change.
  bool opaque() const;

 private:
  mutable std::unique_ptr<Texture> outline_;
  mutable uint64_t opaqueOf_ = 0;  // the texture's id
  mutable uint64_t opaqueVersion_ = 0;
  mutable bool opaque_ = false;
};

}  // namespace qm
