/*
 * Draws a sprite or a plain colour into the framebuffer and reports the sprite's size to the
 * layout. The sprite is looked up by name on first use: the name setter and LoadFields record the
 * name and a resolved flag, and sprite() fills in the cached pointer that Draw and nativeSize work
 * from. Draw uses plain rectangle routines where it can, and a textured quad for turned or
 * mirrored images and partly filled colours.
 */
#include "engine/ui/image.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_draw.h"
#include "engine/render/sprite_shading.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_system.h"

namespace qm {
namespace {

// Canvas units per sprite pixel at the sprites' usual 100 pixels per unit.
constexpr float kReferencePixelsPerUnit = 100;

// A quad of the unit square onto a local rectangle.
Affine2 RectMap(const Rect& r) { return Affine2::Translate(r.x, r.y) * Affine2::Scale(r.width, r.height); }

}  // namespace

// Without an engine or catalogue the image stays unresolved and the next call tries again, so an
// image made early can still find its sprite.
const Sprite* Image::sprite() const {
  if (!resolved_) {
    if (Engine* engine = Engine::TryGet())
      if (const SpriteCatalogue* catalogue = engine->FindService<SpriteCatalogue>()) {
        sprite_ = &catalogue->GetOrPlaceholder(spriteName_);
        resolved_ = true;
      }
  }
  return sprite_;
}

void Image::SetSprite(const Sprite* sprite) {
  sprite_ = sprite;
  spriteName_ = sprite ? sprite->name : std::string();
  resolved_ = true;
  SetLayoutDirty();
}

void Image::SetSprite(std::string_view catalogueName) {
  spriteName_ = std::string(catalogueName);
  sprite_ = nullptr;
  // An empty name has nothing to look up, so null is already the final answer.
  resolved_ = spriteName_.empty();
  SetLayoutDirty();
}

Vector2 Image::nativeSize() const {
  const Sprite* s = sprite();
  if (!s) return {};
  float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : kReferencePixelsPerUnit;
  // A sprite 64 pixels wide at 50 pixels per unit gives k = 2 and so 128 canvas units.
  float k = kReferencePixelsPerUnit / ppu;
  return {float(s->rect.width) * k, float(s->rect.height) * k};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite()) return;
  Vector2 size = nativeSize();
  // With both anchors at one point the size delta is the whole size, not an addition to a
  // stretched one.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

void Image::Draw(const UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect local = rt->rect();
  if (local.width <= 0 || local.height <= 0) return;
  const Sprite* s = sprite();
  const Affine2 toScreen = ctx.LocalToScreen(*rt);
  const bool axisAligned = toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0;
  const bool filled = type_ == ImageType::Filled && fill_.method != FillMethod::None;
  if (filled && fill_.amount <= 0) return;

  if (!s) {
    // Finish bakes the groups' alpha and the colour effects into the flat colour; the sprite path
    // below hands the effects to the shading, where they can act on the picture's pixels.
    Color c = ctx.Finish(effectiveColor());
    if (c.a <= 0) return;
    if (axisAligned && !filled) {
      FillRectBlend(ctx.framebuffer, ctx.ScreenRect(*rt), c, ctx.clipRect());
      return;
    }
    const Texture& white = ctx.ui.whiteTexture();
    TexturedQuad q;
    q.texture = &white;
    q.source = Rect{0, 0, float(white.width()), float(white.height())};
    q.toScreen = toScreen * RectMap(local);
    q.shading.tint = c;
    if (filled) q.shading.fill = fill_;
    DrawQuad(ctx.framebuffer, q, ctx.clipRect());
    return;
  }

  Color tint = effectiveColor();
  tint.a *= ctx.alpha;
  if (tint.a <= 0) return;
  SpriteLook look;
  const MaterialLibrary* library = ctx.engine.FindService<MaterialLibrary>();
  const Material* material = library ? library->Find(materialName_) : nullptr;
  // A material found in the library decides the look, even one named Grayscale; the check on the
  // name is only the fallback.
  if (material) {
    look = ResolveSpriteLook(PropertyLookup{material, nullptr}, tint);
  } else {
    look.shading.tint = tint;
    if (materialName_ == "Grayscale") look.shading.grayscale = 1;
  }
  // The larger value wins, so a context without grayscale doesn't undo the look's own.
  look.shading.grayscale = std::max(look.shading.grayscale, ctx.grayscale);
  if (ctx.effectBlend > 0) {
    look.shading.flash = ctx.effectBlend;
    look.shading.flashColor = ctx.effectColor;
  }
  SpriteDrawOptions options;
  if (filled) options.fill = fill_;
  if (axisAligned) {
    options.mode = type_ == ImageType::Sliced ? SpriteDrawMode::Sliced : SpriteDrawMode::Simple;
    // Borders keep their pixel size in canvas units (at 100 pixels per unit).
    float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : kReferencePixelsPerUnit;
    // Screen pixels per sprite pixel: a scale of 2 at 50 pixels per unit gives 2 * 100 / 50 = 4.
    float borderScale = toScreen.a * kReferencePixelsPerUnit / ppu;
    DrawSpriteRect(ctx.framebuffer, *s, ctx.ScreenRect(*rt), look, options, borderScale, ctx.clipRect());
    return;
  }
  // Turned or mirrored: the picture stretched over the turned rectangle.
  TexturedQuad q;
  q.texture = s->texture;
  q.source = Rect{float(s->rect.x), float(s->rect.y), float(s->rect.width), float(s->rect.height)};
  q.toScreen = toScreen * RectMap(local);
  q.uv = look.uv;
  q.repeat = look.scrolled;
  q.shading = look.shading;
  // Set after the look's shading is copied, which would overwrite it.
  q.shading.fill = options.fill;
  DrawQuad(ctx.framebuffer, q, ctx.clipRect());
}

bool Image::LoadFields(const Fields& f) {
  Graphic::LoadFields(f);
  if (f.Has("sprite")) {
    spriteName_ = f.String("sprite");
    sprite_ = nullptr;
    // The lookup waits for sprite(), so fields can load before the catalogue is there.
    resolved_ = spriteName_.empty();
  }
  ReadEnum<ImageType>(f, "imageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}},
                      type_);
  ReadEnum<FillMethod>(f, "fillMethod",
                       {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal},
                        {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}},
                       fill_.method);
  // Each method starts where it usually does unless told otherwise.
  fill_.origin = fill_.method == FillMethod::Horizontal ? FillOrigin::Left : FillOrigin::Bottom;
  // Read after fillMethod, because the default origin depends on it; loading without a fillOrigin
  // resets an origin set earlier.
  ReadEnum<FillOrigin>(f, "fillOrigin",
                       {{"Bottom", FillOrigin::Bottom}, {"Right", FillOrigin::Right}, {"Top", FillOrigin::Top},
                        {"Left", FillOrigin::Left}},
                       fill_.origin);
  fill_.amount = mathf::Clamp01(f.Float("fillAmount", fill_.amount));
  fill_.clockwise = f.Bool("fillClockwise", fill_.clockwise);
  materialName_ = f.String("material", materialName_);
  return f.ok();
}

}  // namespace qm
