// What the material-driven sprite components (the cloud scroller, the
// radial fill) share: the sprite renderer on their own object, found at the
// first need and kept in the component's slot, and the texture it draws.
#pragma once

#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace qm {

inline SpriteRenderer* OwnRenderer(SpriteRenderer*& slot, const Component& c) {
  if (!slot) slot = c.gameObject().GetComponent<SpriteRenderer>();
  return slot;
}

// Null without a renderer or a sprite.
inline const Texture* TextureOf(const SpriteRenderer* renderer) {
  const Sprite* sprite = renderer ? renderer->sprite() : nullptr;
  return sprite ? sprite->texture : nullptr;
}

}  // namespace qm
