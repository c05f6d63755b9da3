/*
 * Draws one textured quad whose picture is picked at draw time: a catalogue sprite if one
 * resolves, else a plain texture, else the UI's white texture. SetTexture and SetSprite each drop
 * the other's source, and a sprite name is looked up on the first draw that needs it and then
 * cached.
 */
#include "engine/ui/raw_image.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace qm {

void RawImage::SetTexture(const Texture* texture) {
  texture_ = texture;
  spriteName_.clear();
  sprite_ = nullptr;
}

void RawImage::SetSprite(std::string_view catalogueName) {
  texture_ = nullptr;
  spriteName_ = std::string(catalogueName);
  sprite_ = nullptr;
}

// Without an engine or a catalogue the cache stays null, so the next draw tries again.
const Sprite* RawImage::ResolveSprite() const {
  if (!sprite_ && !spriteName_.empty())
    if (Engine* engine = Engine::TryGet())
      if (const SpriteCatalogue* catalogue = engine->FindService<SpriteCatalogue>())
        sprite_ = &catalogue->GetOrPlaceholder(spriteName_);
  return sprite_;
}

void RawImage::Draw(const UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect local = rt->rect();
  if (local.width <= 0 || local.height <= 0) return;
  TexturedQuad q;
  if (const Sprite* s = ResolveSprite()) {
    q.texture = s->texture;
    q.source = Rect{float(s->rect.x), float(s->rect.y), float(s->rect.width), float(s->rect.height)};
  } else if (texture_) {
    q.texture = texture_;
    q.source = Rect{0, 0, float(texture_->width()), float(texture_->height())};
  } else {
    q.texture = &ctx.ui.whiteTexture();
    q.source = Rect{0, 0, 1, 1};
  }
  // A sprite that resolves but has no texture draws nothing; it does not fall back to white.
  if (!q.texture) return;
  Color tint = effectiveColor();
  tint.a *= ctx.alpha;
  if (tint.a <= 0) return;
  q.shading.tint = tint;
  q.shading.grayscale = ctx.grayscale;
  q.shading.flash = ctx.effectBlend;
  q.shading.flashColor = ctx.effectColor;
  // Read from right to left: a unit square is scaled to the rectangle's size, moved to its
  // lower-left corner, then mapped to the screen. A 200 x 100 rectangle with a centred pivot
  // starts at (-100, -50).
  q.toScreen = ctx.LocalToScreen(*rt) * Affine2::Translate(local.x, local.y) * Affine2::Scale(local.width, local.height);
  q.uv = uvRect_;
  q.repeat = repeat_;
  DrawQuad(ctx.framebuffer, q, ctx.clipRect());
}

bool RawImage::LoadFields(const Fields& f) {
  Graphic::LoadFields(f);
  if (f.Has("sprite")) spriteName_ = f.String("sprite");
  if (f.Has("uvRect")) {
    std::vector<float> v = f.FloatList("uvRect");
    // A list of another length reports an error and keeps the previous rectangle.
    if (v.size() == 4) uvRect_ = Rect{v[0], v[1], v[2], v[3]};
    else f.Error("uvRect", "expected [x, y, width, height]");
  }
  repeat_ = f.Bool("repeat", repeat_);
  return f.ok();
}

}  // namespace qm
