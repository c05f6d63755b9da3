// The orthographic 2D camera: what part of the world shows on screen, the
// background it clears to, which layers it draws, and conversions between
// world, viewport and screen points. Screen points are pixels from the
// bottom-left corner; viewport points run 0..1 over the camera's rectangle.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/raster.h"

namespace qm {

class Fields;
class RendererRegistry;

enum class CameraClearFlags { SolidColor, Nothing };

// Points p with Dot(normal, p) + distance >= 0 are on the inner side.
struct Plane {
  Vector3 normal;
  float distance = 0;
};

class Camera : public Component {
 public:
  ~Camera() override;
  // The registry's main camera of the current engine; null when none.
  static Camera* main();

  float orthographicSize() const { return orthographicSize_; }  // half the view height, world units
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  int cullingMask() const { return cullingMask_; }  // bit per object layer
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  // Cameras draw in increasing depth.
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // Normalised viewport rectangle on the screen.
  Rect rect() const { return rect_; }
  void SetRect(Rect r) { rect_ = r; }
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  void SetClipPlanes(float nearPlane, float farPlane) { near_ = nearPlane; far_ = farPlane; }
  // Added to the view position when drawing and converting; camera shake writes it.
  Vector2 shakeOffset() const { return shake_; }
  void SetShakeOffset(Vector2 offset) { shake_ = offset; }

  // Viewport in screen pixels, from the engine's screen size.
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;
  // The view's centre in the world: the transform's position plus the shake.
  Vector3 viewPosition() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z is added to the camera's z
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // World units to screen pixels, in 2D.
  Affine2 worldToScreen() const;

  // Left, right, bottom, top, near, far; normals point inward.
  std::array<Plane, 6> CalculateFrustumPlanes() const;
  // False when the box lies wholly outside one of the planes.
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

  // "orthographicSize", "backgroundColor", "cullingMask", "depth", "rect": [x, y, w, h], "clearFlags": "SolidColor"/"Nothing".
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5;
  Color backgroundColor_ = Color::FromRgba8(0x31, 0x4D, 0x79);
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  int cullingMask_ = -1;
  float depth_ = 0;
  Rect rect_{0, 0, 1, 1};
  float near_ = 0.3f;
  float far_ = 1000;
  Vector2 shake_;
  RendererRegistry* registry_ = nullptr;
};

}  // namespace qm
