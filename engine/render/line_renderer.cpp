/*
 * Turns a list of points into a polyline whose width, colour and texture coordinate vary with
 * distance travelled. Draw() and bounds() both start from WorldPoints(), so local and world-space
 * lines share the same path after that. Draw() measures the line first, then gives each point its
 * values and hands the result to DrawPolyline(). LoadFields() fills the same members the setters
 * do and reports bad values through the Fields object.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/polyline.h"
#include "engine/render/sprite_catalogue.h"

namespace qm {

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<size_t>(index)] = position;
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
  // World-space points are used as they stand, so moving the object doesn't move the line.
  if (useWorldSpace_) return positions_;
  std::vector<Vector3> out;
  out.reserve(positions_.size());
  const Matrix4x4& m = transform().localToWorld();
  for (const Vector3& p : positions_) out.push_back(m.MultiplyPoint(p));
  return out;
}

Bounds LineRenderer::bounds() const {
  std::vector<Vector3> pts = WorldPoints();
  // With no points the box shrinks to the object's own position.
  if (pts.empty()) return Bounds{transform().position(), {}};
  Vector3 lo = pts[0], hi = pts[0];
  for (const Vector3& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // Pads by the wider end's full width on each side in x and y: points (0,0) and (4,0) with widths
  // 0.1 and 0.3 give extents 2.3 by 0.3.
  const float pad = std::max(startWidth_, endWidth_);
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3{pad, pad, 0}};
}

void LineRenderer::Draw(const RenderContext& context) {
  std::vector<Vector3> world = WorldPoints();
  if (world.size() < 2) return;
  const PropertyLookup props = properties();
  const SpriteLook look = ResolveSpriteLook(props, Color::White());
  const float offset = props.Float(shader::kOffset, 0);

  // The total is needed before any point can be placed as a fraction of it. Lengths ignore z
  // because the line is drawn in 2D.
  float total = 0;
  for (size_t i = 1; i < world.size(); ++i) total += Vector2::Distance(world[i].xy(), world[i - 1].xy());
  std::vector<PolylinePoint> points;
  points.reserve(world.size());
  float along = 0;
  for (size_t i = 0; i < world.size(); ++i) {
    if (i > 0) along += Vector2::Distance(world[i].xy(), world[i - 1].xy());
    // For points at x = 0, 1 and 4, t is 0, 0.25 and 1, so widths 0.1 to 0.5 give 0.2 at the
    // middle point. If all points coincide, t stays 0 and the start values apply.
    const float t = total > 0 ? along / total : 0;
    // For those same points Tile gives u = 0, 1 and 4, while Stretch gives 0, 0.25 and 1. The
    // offset shifts every point equally, which slides the texture without stretching it.
    const float u = (textureMode_ == LineTextureMode::Tile ? along : t) + offset;
    points.push_back(PolylinePoint{world[i].xy(), mathf::Lerp(startWidth_, endWidth_, t),
                                   Color::Lerp(startColor_, endColor_, t) * look.shading.tint, u});
  }
  DrawPolyline(context.framebuffer, points, context.worldToScreen, props.TextureOf(shader::kMainTex), context.clip);
}

bool LineRenderer::LoadFields(const Fields& fields) {
  Renderer::LoadFields(fields);
  if (fields.Has("positions")) {
    // Clearing first makes the loaded list replace earlier points instead of extending them.
    positions_.clear();
    const JsonValue& list = fields.Raw("positions");
    for (const JsonValue& p : list.Items()) positions_.push_back({p[0].AsFloat(), p[1].AsFloat(), p[2].AsFloat()});
    if (!list.IsArray()) fields.Error("positions", "must be a list of [x, y, z]");
  }
  useWorldSpace_ = fields.Bool("useWorldSpace", useWorldSpace_);
  startWidth_ = fields.Float("startWidth", startWidth_);
  endWidth_ = fields.Float("endWidth", endWidth_);
  startColor_ = fields.Colour("startColor", startColor_);
  endColor_ = fields.Colour("endColor", endColor_);
  if (fields.Has("textureMode")) {
    std::string mode = fields.String("textureMode");
    if (mode == "Stretch") textureMode_ = LineTextureMode::Stretch;
    else if (mode == "Tile") textureMode_ = LineTextureMode::Tile;
    else fields.Error("textureMode", "must be \"Stretch\" or \"Tile\"");
  }
  if (fields.Has("texture")) {
    std::string name = fields.String("texture");
    Engine* engine = Engine::TryGet();
    const SpriteCatalogue* catalogue = engine ? engine->FindService<SpriteCatalogue>() : nullptr;
    // Without an engine or catalogue the name is skipped silently; a catalogue lacking the atlas
    // logs a warning. The material keeps a plain pointer to the atlas's texture, so the atlas must
    // outlive its use there.
    const SpriteAtlas* atlas = catalogue ? catalogue->FindAtlas(name) : nullptr;
    // A missing picture only changes the look; the template still loads.
    if (atlas) material().SetTexture("_MainTex", &atlas->texture());
    else if (catalogue) Log::WarnOnce("line-texture:" + name, fields.where() + ": texture: no atlas \"" + name + "\"; drawn plain");
  }
  return fields.ok();
}

}  // namespace qm
