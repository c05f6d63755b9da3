/*
 * Holds what one object shows, either a single sprite or a figure in posed parts, and draws it
 * through the object's transform. A sprite set by name stays a pending key until sprite() finds a
 * catalogue, so bounds, drawing and the cover test all fetch it there. Setting a sprite drops the
 * figure's parts, while setting parts also sets their whole picture, which then serves for bounds
 * and as the check that there is something to draw. Sprites and part sets are held by plain
 * pointer and must outlive their use here.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_catalogue.h"

namespace qm {

const Sprite* SpriteRenderer::sprite() const {
  // Without an engine or catalogue the key is kept and the next call tries again, so a name may be
  // set before either exists. Once found, the pointer is cached and the lookup isn't repeated.
  if (!sprite_ && !pendingKey_.empty()) {
    Engine* engine = Engine::TryGet();
    if (const SpriteCatalogue* catalogue = engine ? engine->FindService<SpriteCatalogue>() : nullptr) {
      sprite_ = &catalogue->GetOrPlaceholder(pendingKey_);
      pendingKey_.clear();
    }
  }
  return sprite_;
}

void SpriteRenderer::SetSprite(const Sprite* sprite) {
  sprite_ = sprite;
  // A leftover key would bring the earlier name back after a null sprite was set.
  pendingKey_.clear();
  parts_ = nullptr;
}

void SpriteRenderer::SetSprite(std::string_view catalogueName) {
  sprite_ = nullptr;
  pendingKey_ = std::string(catalogueName);
  parts_ = nullptr;
}

void SpriteRenderer::SetFigureParts(const FigurePartSet* parts) {
  // SetSprite clears parts_, so the parts must be assigned after it. Null, or a set without a
  // whole picture, leaves the current sprite in place and just ends drawing by parts.
  if (parts && parts->whole) SetSprite(parts->whole);
  parts_ = parts && parts->whole ? parts : nullptr;
  ResetPartPoses();
}

void SpriteRenderer::ResetPartPoses() {
  for (FigurePartPose& pose : poses_) pose = {};
}

Bounds SpriteRenderer::bounds() const {
  const Sprite* s = sprite();
  const Matrix4x4& m = transform().localToWorld();
  if (!s) return Bounds{m.MultiplyPoint({0, 0, 0}), {}};
  Bounds local = s->bounds();
  // The centre is measured from the pivot: size (4, 2) with pivot (0.5, 0) gives centre (0, 1) and
  // extents (2, 1).
  if (options_.mode == SpriteDrawMode::Sliced && size_.x > 0 && size_.y > 0) {
    local = Bounds{Vector3((0.5f - s->pivot.x) * size_.x, (0.5f - s->pivot.y) * size_.y, 0), Vector3(size_ * 0.5f)};
  }
  // Posed parts may reach past the whole picture: a raised weapon, a nod.
  if (parts_) local.extents = local.extents * 1.5f;
  // Flips mirror about the pivot, which is the local origin, so the centre changes sign and the
  // extents stay.
  if (options_.flipX) local.center.x = -local.center.x;
  if (options_.flipY) local.center.y = -local.center.y;
  // Box of the transformed box: centre moves, extents take absolute axes.
  const Vector3 c = m.MultiplyPoint(local.center);
  // With extents (2, 1) and a quarter turn, the axes become (0, 2) and (-1, 0), and their absolute
  // sums give (1, 2).
  const Vector3 ax = m.MultiplyVector({local.extents.x, 0, 0});
  const Vector3 ay = m.MultiplyVector({0, local.extents.y, 0});
  return Bounds{c, Vector3{std::fabs(ax.x) + std::fabs(ay.x), std::fabs(ax.y) + std::fabs(ay.y), std::fabs(ax.z) + std::fabs(ay.z)}};
}

void SpriteRenderer::Draw(const RenderContext& context) {
  const Sprite* s = sprite();
  if (!s) return;
  const SpriteLook look = ResolveSpriteLook(properties(), color_);
  // An outline can still show when the tint is fully transparent, so both must be absent to skip
  // drawing.
  if (look.shading.tint.a <= 0 && !look.outline) return;
  const Affine2 toScreen = context.worldToScreen * ToAffine2(transform().localToWorld());
  if (!parts_) {
    DrawSprite(context.framebuffer, *s, toScreen, look, options_, size_, context.clip);
    return;
  }
  // The parts are posed for a figure facing left; a flip mirrors the posed
  // figure whole about its pivot.
  const Affine2 figure = toScreen * Affine2::Scale(options_.flipX ? -1.f : 1.f, options_.flipY ? -1.f : 1.f);
  SpriteDrawOptions plain = options_;
  // The flip is already in `figure`; left on here, it would mirror each part a second time about
  // its own joint.
  plain.flipX = plain.flipY = false;
  // The head and the weapon arm ride on the body: its pose moves their joints.
  auto posed = [&](int i, Vector2 joint) {
    const FigurePartPose& pose = poses_[i];
    const float rad = pose.angle * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    // Turns the part about its own origin, where its joint lies, and then moves it to the joint
    // plus the pose's offset.
    return Affine2{cs, sn, -sn, cs, joint.x + pose.offset.x, joint.y + pose.offset.y};
  };
  const int body = int(FigurePart::Body);
  const Affine2 bodyPose = posed(body, parts_->joints[body]);
  for (int i = 0; i < kFigurePartCount; ++i) {
    const Sprite* part = parts_->parts[i];
    if (!part) continue;
    // Joints are taken relative to the body's because bodyPose already starts there. With the
    // body's joint at (0, 0.1) and the head's at (0, 1.1), turning the body 90 degrees carries the
    // head's joint to (-1, 0.1).
    const Affine2 local = i == body ? bodyPose : bodyPose * posed(i, parts_->joints[i] - parts_->joints[body]);
    DrawSprite(context.framebuffer, *part, figure * local, look, plain, {}, context.clip);
  }
}

bool SpriteRenderer::CoversOpaque(const RenderContext& context, const Rect& area) const {
  const Sprite* s = sprite();
  // A sliced picture's nine pieces tile its rect edge to edge.
  if (!s || parts_ || options_.fill.method != FillMethod::None) return false;
  const SpriteLook look = ResolveSpriteLook(properties(), color_);
  // Grey and flash keep each texel's alpha; a clip, a dissolve or a see-through tint do not.
  const QuadShading& sh = look.shading;
  // The tint's alpha must round to 255, so 0.999 passes and 0.99 does not.
  if (sh.clipBottom > 0 || sh.dissolve > 0 || sh.tint.a * 255.0f + 0.5f < 255.0f || !s->opaque()) return false;
  Vector2 size = s->size();
  if (options_.mode == SpriteDrawMode::Sliced && size_.x > 0 && size_.y > 0) size = size_;
  const Affine2 m = context.worldToScreen * ToAffine2(transform().localToWorld());
  // Any turn or skew is refused, even a quarter turn, because the test below compares upright
  // rectangles.
  if (m.b != 0 || m.c != 0) return false;
  // Opposite corners on screen; a negative scale can swap them, hence the min and max. An area
  // from 10 to 20 needs a picture reaching from 9 or less to 21 or more.
  const Vector2 p0 = m.Apply({-s->pivot.x * size.x, -s->pivot.y * size.y});
  const Vector2 p1 = m.Apply({(1 - s->pivot.x) * size.x, (1 - s->pivot.y) * size.y});
  // A pixel's centre half a pixel inside the area's edge must fall inside the
  // picture with room to spare.
  return std::min(p0.x, p1.x) <= area.xMin() - 1 && std::max(p0.x, p1.x) >= area.xMax() + 1 &&
         std::min(p0.y, p1.y) <= area.yMin() - 1 && std::max(p0.y, p1.y) >= area.yMax() + 1;
}

namespace {
// An absent field counts as success and leaves `out` alone. An unknown label also leaves it alone,
// but reports an error and returns false.
template <class E>
bool ReadEnum(const Fields& fields, std::string_view name, std::initializer_list<std::pair<const char*, E>> values, E& out) {
  if (!fields.Has(name)) return true;
  std::string text = fields.String(name);
  for (const auto& [label, value] : values)
    if (text == label) {
      out = value;
      return true;
    }
  fields.Error(name, "unknown value \"" + text + "\"");
  return false;
}
}  // namespace

bool SpriteRenderer::LoadFields(const Fields& fields) {
  Renderer::LoadFields(fields);
  // Called just when the field is present, since SetSprite would otherwise drop the current sprite
  // and parts. It copies the name, so the temporary string may end with the statement.
  if (fields.Has("sprite")) SetSprite(std::string_view(fields.String("sprite")));
  // Current values serve as defaults here and below, so absent fields keep what was set before.
  color_ = fields.Colour("color", color_);
  options_.flipX = fields.Bool("flipX", options_.flipX);
  options_.flipY = fields.Bool("flipY", options_.flipY);
  ReadEnum<SpriteDrawMode>(fields, "drawMode", {{"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}}, options_.mode);
  size_ = fields.Vec2("size", size_);
  ReadEnum<FillMethod>(fields, "fillMethod",
                       {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                        {"Radial360", FillMethod::Radial360}},
                       options_.fill.method);
  options_.fill.amount = mathf::Clamp01(fields.Float("fillAmount", options_.fill.amount));
  ReadEnum<FillOrigin>(fields, "fillOrigin",
                       {{"Bottom", FillOrigin::Bottom}, {"Right", FillOrigin::Right}, {"Top", FillOrigin::Top}, {"Left", FillOrigin::Left}},
                       options_.fill.origin);
  options_.fill.clockwise = fields.Bool("fillClockwise", options_.fill.clockwise);
  return fields.ok();
}

}  // namespace qm
