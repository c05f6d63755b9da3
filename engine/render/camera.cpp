/*
 * Maps points between world, viewport and screen space for an orthographic view, builds its
 * culling planes and loads its settings. World and screen conversions go through viewport space,
 * and they all rest on pixelRect() for the screen area and viewPosition() for the shaken centre.
 * Enabling the camera enters it in the engine's renderer registry, and disabling or destroying it
 * takes it out again.
 */
#include "engine/render/camera.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/renderer_registry.h"

namespace qm {

Camera* Camera::main() {
  Engine* engine = Engine::TryGet();
  return engine ? RendererRegistry::Of(*engine).mainCamera() : nullptr;
}

Rect Camera::pixelRect() const {
  Engine* engine = Engine::TryGet();
  // Without an engine a 540 by 960 screen is assumed, so conversions still give usable numbers.
  const float w = engine ? static_cast<float>(engine->screenWidth()) : 540.0f;
  const float h = engine ? static_cast<float>(engine->screenHeight()) : 960.0f;
  return Rect{rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::viewPosition() const { return transform().position() + Vector3(shake_); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 c = viewPosition();
  // Half the width follows from half the height: size 5 on a 540 by 960 view has aspect 0.5625 and
  // halfW 2.8125, so a point 2.8125 right of the centre lands at viewport x = 1.
  const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
  // A view without height has nothing to divide by, so every point maps to the middle.
  if (halfH <= 0) return {0.5f, 0.5f, world.z - c.z};
  return {(world.x - c.x) / (2 * halfW) + 0.5f, (world.y - c.y) / (2 * halfH) + 0.5f, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  const Vector3 c = viewPosition();
  const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
  return {c.x + (vp.x - 0.5f) * 2 * halfW, c.y + (vp.y - 0.5f) * 2 * halfH, c.z + vp.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
  Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  if (r.width <= 0 || r.height <= 0) return {0, 0, s.z};
  return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Affine2 Camera::worldToScreen() const {
  const Rect r = pixelRect();
  const Vector3 c = viewPosition();
  // One scale serves both axes because the view width derives from the aspect: 960 pixels over 2 *
  // 5 units is 96 pixels per unit. The offsets then put the view position at the middle of
  // pixelRect().
  const float scale = orthographicSize_ > 0 ? r.height / (2 * orthographicSize_) : 1.0f;
  return Affine2{scale, 0, 0, scale, r.x + r.width * 0.5f - c.x * scale, r.y + r.height * 0.5f - c.y * scale};
}

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
  const Vector3 c = viewPosition();
  const float halfH = orthographicSize_, halfW = orthographicSize_ * aspect();
  // Each distance makes the plane's sum zero on its edge: with c.x = 0 and halfW = 2 the left
  // plane is x + 2 >= 0.
  return {Plane{{1, 0, 0}, -(c.x - halfW)}, Plane{{-1, 0, 0}, c.x + halfW},
          Plane{{0, 1, 0}, -(c.y - halfH)}, Plane{{0, -1, 0}, c.y + halfH},
          Plane{{0, 0, 1}, -(c.z + near_)}, Plane{{0, 0, -1}, c.z + far_}};
}

bool Camera::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    // How far the box extends from its centre along the normal. Adding it tests the corner
    // furthest inside, so a box that straddles or just touches a plane passes.
    const float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                        std::fabs(p.normal.z) * b.extents.z;
    if (Vector3::Dot(p.normal, b.center) + p.distance + reach < 0) return false;
  }
  return true;
}

bool Camera::LoadFields(const Fields& fields) {
  orthographicSize_ = fields.Float("orthographicSize", orthographicSize_);
  backgroundColor_ = fields.Colour("backgroundColor", backgroundColor_);
  cullingMask_ = fields.Int("cullingMask", cullingMask_);
  depth_ = fields.Float("depth", depth_);
  if (fields.Has("rect")) {
    std::vector<float> r = fields.FloatList("rect");
    // A list of the wrong length is reported and leaves the old rectangle in place.
    if (r.size() != 4) fields.Error("rect", "must be [x, y, width, height]");
    else rect_ = Rect{r[0], r[1], r[2], r[3]};
  }
  if (fields.Has("clearFlags")) {
    std::string flags = fields.String("clearFlags");
    if (flags == "SolidColor") clearFlags_ = CameraClearFlags::SolidColor;
    else if (flags == "Nothing") clearFlags_ = CameraClearFlags::Nothing;
    else fields.Error("clearFlags", "must be \"SolidColor\" or \"Nothing\"");
  }
  return fields.ok();
}

Camera::~Camera() {
  // Covers destruction while still enabled, which would otherwise leave the registry a dangling
  // pointer.
  if (registry_) registry_->RemoveCamera(this);
}

void Camera::OnEnable() {
  // registry_ is non-null only while registered, so a repeated enable can't add the camera twice.
  if (registry_) return;
  if (Engine* engine = Engine::TryGet()) {
    registry_ = &RendererRegistry::Of(*engine);
    registry_->AddCamera(this);
  }
}

void Camera::OnDisable() {
  if (registry_) registry_->RemoveCamera(this);
  registry_ = nullptr;
}

}  // namespace qm
