/*
 * Records where the object has been and draws that path as a ribbon. LateUpdate drops expired
 * points at the front of the queue and appends new ones at the back; Draw turns each point's age
 * into width, colour and fade, then hands the line to DrawPolyline. Both take the time from Now,
 * so expiry and fading follow the same clock.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/polyline.h"

namespace qm {

double TrailRenderer::Now() const {
  Engine* engine = Engine::TryGet();
  return engine ? engine->time().time : 0.0;
}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::LateUpdate() {
  // Points are appended in time order, so expiry can stop at the first one still young enough. It
  // runs before the emitting check because a stopped trail must still lose its old points.
  const double now = Now();
  while (!points_.empty() && now - points_.front().born > time_) points_.pop_front();
  if (!emitting_) return;
  const Vector3 here = transform().position();
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance_)
    points_.push_back(Point{here, now});
}

void TrailRenderer::OnDisable() {
  points_.clear();
  Renderer::OnDisable();
}

Bounds TrailRenderer::bounds() const {
  Vector3 lo = transform().position(), hi = lo;
  for (const Point& p : points_) {
    lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
    hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
  }
  // The points are the ribbon's centre line, so the box grows by the larger width to cover its
  // edges.
  const float pad = std::max(startWidth_, endWidth_);
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3{pad, pad, 0}};
}

void TrailRenderer::Draw(const RenderContext& context) {
  // A time of zero or less would break the division by time_ below.
  if (points_.empty() || time_ <= 0) return;
  const PropertyLookup props = properties();
  const SpriteLook look = ResolveSpriteLook(props, Color::White());
  const double now = Now();
  std::vector<PolylinePoint> line;
  line.reserve(points_.size() + 1);
  // Tail first; the age decides width and colour, so the ribbon shrinks as it fades.
  auto add = [&](Vector3 p, double born) {
    // With time 0.5 and widths 0.3 to 0, a point born 0.25 seconds ago has age 0.5 and width 0.15.
    const float age = mathf::Clamp01(static_cast<float>((now - born) / time_));
    line.push_back(PolylinePoint{p.xy(), mathf::Lerp(startWidth_, endWidth_, age),
                                 Color::Lerp(startColor_, endColor_, age) * look.shading.tint, 1 - age});
  };
  for (const Point& p : points_) add(p.position, p.born);
  // The live head has age 0 and closes the gap between the last recorded point and the object.
  if (emitting_) add(transform().position(), now);
  DrawPolyline(context.framebuffer, line, context.worldToScreen, props.TextureOf(shader::kMainTex), context.clip);
}

bool TrailRenderer::LoadFields(const Fields& fields) {
  Renderer::LoadFields(fields);
  time_ = fields.Float("time", time_);
  minVertexDistance_ = fields.Float("minVertexDistance", minVertexDistance_);
  startWidth_ = fields.Float("startWidth", startWidth_);
  endWidth_ = fields.Float("endWidth", endWidth_);
  startColor_ = fields.Colour("startColor", startColor_);
  endColor_ = fields.Colour("endColor", endColor_);
  emitting_ = fields.Bool("emitting", emitting_);
  return fields.ok();
}

}  // namespace qm
