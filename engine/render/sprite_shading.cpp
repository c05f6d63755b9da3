/*
 * Resolves material values in two layers and folds them into one SpriteLook. The value getters ask
 * the property block first, then the material's own sheet, then fall back to the caller's default,
 * so a renderer can override one value and leave the material alone. ResolveSpriteLook reads tint,
 * flash, dissolve, clipping, outline and scrolling through them, while keywords come from the
 * material only.
 */
#include "engine/render/sprite_shading.h"

namespace qm {

float PropertyLookup::Float(int id, float fallback) const {
  if (block && block->HasProperty(id)) return block->GetFloat(id, fallback);
  if (material && material->properties().HasProperty(id)) return material->properties().GetFloat(id, fallback);
  return fallback;
}

Color PropertyLookup::ColorOf(int id, const Color& fallback) const {
  if (block && block->HasProperty(id)) return block->GetColor(id, fallback);
  if (material && material->properties().HasProperty(id)) return material->properties().GetColor(id, fallback);
  return fallback;
}

Vector4 PropertyLookup::VectorOf(int id, const Vector4& fallback) const {
  if (block && block->HasProperty(id)) return block->GetVector(id, fallback);
  if (material && material->properties().HasProperty(id)) return material->properties().GetVector(id, fallback);
  return fallback;
}

const Texture* PropertyLookup::TextureOf(int id) const {
  // Tests the texture itself rather than HasProperty, so a null texture in the block falls through
  // to the material's.
  if (block && block->GetTexture(id)) return block->GetTexture(id);
  if (material) return material->properties().GetTexture(id);
  return nullptr;
}

SpriteLook ResolveSpriteLook(const PropertyLookup& props, const Color& color) {
  SpriteLook look;
  Color tint = color * props.ColorOf(shader::kColor, Color::White());
  tint.a *= props.Float(shader::kAlpha, 1.0f);
  look.shading.tint = tint;
  look.shading.flashColor = props.ColorOf(shader::kHitEffectColor, Color::White());
  look.shading.flash = mathf::Clamp01(props.Float(shader::kHitEffectBlend, 0));
  if (props.HasKeyword(shader::kGreyscaleOn)) look.shading.grayscale = 1;
  // The fade runs from 0.1 (whole) to 1 (gone).
  look.shading.dissolve = mathf::Clamp01((props.Float(shader::kFadeAmount, 0) - 0.1f) / 0.9f);
  if (props.HasKeyword(shader::kClippingOn)) look.shading.clipBottom = mathf::Clamp01(props.Float(shader::kClipUvDown, 0));
  // Either the keyword turns the outline on (alpha defaulting to 1), or an
  // explicit _OutlineAlpha does: unit views only ever write the alpha.
  const bool alphaSet = (props.block && props.block->HasProperty(shader::kOutlineAlpha)) ||
                        (props.material && props.material->properties().HasProperty(shader::kOutlineAlpha));
  if (props.HasKeyword(shader::kOutlineOn) || alphaSet) {
    Color oc = props.ColorOf(shader::kOutlineColor, Color::White());
    // The outline fades with the sprite: an opaque outline colour with _OutlineAlpha 0.5 and tint
    // alpha 0.5 ends at 0.25. An explicit 0 enters this branch too, but leaves the outline off.
    oc.a *= mathf::Clamp01(props.Float(shader::kOutlineAlpha, 1.0f)) * mathf::Clamp01(tint.a);
    look.outline = oc.a > 0;
    look.outlineColor = oc;
  }
  Vector4 st = props.VectorOf(shader::kMainTexST, Vector4{1, 1, 0, 0});
  if (!(st == Vector4{1, 1, 0, 0})) {
    look.scrolled = true;
    // Offset becomes the origin and tiling the size: (2, 1, 0.5, 0) gives Rect{0.5, 0, 2, 1}.
    look.uv = Rect{st.z, st.w, st.x, st.y};
  }
  return look;
}

}  // namespace qm
