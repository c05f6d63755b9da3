/*
 * Fits root canvases to the screen and maps between screen and world points. FitToScreen takes its
 * scale from an enabled CanvasScaler on the same object and stores it with the size, so repeated
 * calls end early. Awake makes the first fit, while OnEnable and OnDisable add the canvas to the
 * UI system and remove it.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace qm {

Canvas::~Canvas() = default;

// Holds a handle, not a pointer, so worldCamera() looks the camera up at each call and can fall
// back to the main one.
void Canvas::SetWorldCamera(Camera* camera) { camera_ = camera ? camera->gameObject().handle() : ObjectHandle{}; }

Camera* Canvas::worldCamera() const {
  if (GameObject* obj = gameObject().world().Resolve(camera_))
    if (Camera* c = obj->GetComponent<Camera>()) return c;
  return Camera::main();
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  // Doesn't stop at the first hit: the topmost enabled canvas wins, and disabled ones are passed
  // over.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
  return *root;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Affine2 Canvas::worldToScreen() const {
  const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
  if (root.renderMode_ == CanvasRenderMode::WorldSpace)
    if (Camera* camera = root.worldCamera()) return camera->worldToScreen();
  // Also reached by a world-space root when no camera is found.
  return Affine2{};
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
  Vector2 p = worldToScreen().Inverse().Apply(screen);
  return {p.x, p.y, transform().position().z};
}

void Canvas::FitToScreen(int width, int height, Vector2 defaultReference) {
  if (renderMode_ != CanvasRenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
  float scale = 1;
  if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    scale = scaler->ScaleFactorFor({float(width), float(height)}, defaultReference);
  // The scale is compared too, so a changed scaler refits on an unchanged screen.
  if (width == fittedWidth_ && height == fittedHeight_ && scale == fittedScale_) return;
  RectTransform* rt = rectTransform();
  if (!rt) {
    Log::WarnOnce("Canvas.NoRect." + gameObject().name(),
                  "Canvas '" + gameObject().name() + "' has no RectTransform; it cannot be placed on the screen");
    return;
  }
  // Stored only once a rect is found, so a canvas without one is tried again on the next call.
  fittedWidth_ = width;
  fittedHeight_ = height;
  fittedScale_ = scale;
  scaleFactor_ = scale;
  rt->SetLocalScale({scale, scale, 1});
  // Size is in canvas units but position in pixels: a 540x960 screen at scale 0.5 gives a
  // 1080x1920 rect, and a centred pivot lands at (270, 480).
  Vector2 size{float(width) / scale, float(height) / scale};
  Vector2 pivot = rt->pivot();
  rt->SetPlacement(rt->anchorMin(), rt->anchorMax(), {pivot.x * float(width), pivot.y * float(height)}, size);
}

void Canvas::Awake() {
  if (Engine* engine = Engine::TryGet()) {
    UiSystem* ui = engine->FindService<UiSystem>();
    FitToScreen(engine->screenWidth(), engine->screenHeight(), ui ? ui->referenceResolution() : Vector2{1080, 1920});
  }
}

void Canvas::OnEnable() {
  if (Engine* engine = Engine::TryGet())
    if (UiSystem* ui = engine->FindService<UiSystem>()) {
      ui->AddCanvas(this);
      registered_ = true;
    }
}

void Canvas::OnDisable() {
  // Skips canvases that OnEnable could not register, as when there was no engine or UI system.
  if (!registered_) return;
  registered_ = false;
  if (Engine* engine = Engine::TryGet())
    if (UiSystem* ui = engine->FindService<UiSystem>()) ui->RemoveCanvas(this);
}

bool Canvas::LoadFields(const Fields& f) {
  std::string mode = f.String("renderMode", "ScreenSpaceOverlay");
  if (mode == "ScreenSpaceOverlay") {
    renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  } else if (mode == "WorldSpace") {
    renderMode_ = CanvasRenderMode::WorldSpace;
  } else {
    // The mode keeps its earlier value here, and the remaining fields are still read.
    f.Error("renderMode", "expected \"ScreenSpaceOverlay\" or \"WorldSpace\", got \"" + mode + "\"");
  }
  sortingOrder_ = f.Int("sortingOrder", 0);
  overrideSorting_ = f.Bool("overrideSorting", false);
  return f.ok();
}

float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 defaultReference) const {
  Vector2 ref = referenceResolution_.x > 0 && referenceResolution_.y > 0 ? referenceResolution_ : defaultReference;
  // Keeps zero and negative sizes away from the division and the logarithm.
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1.
  float logWidth = std::log2(screen.x / ref.x);
  float logHeight = std::log2(screen.y / ref.y);
  return std::exp2(mathf::LerpUnclamped(logWidth, logHeight, mathf::Clamp01(match_)));
}

bool CanvasScaler::LoadFields(const Fields& f) {
  referenceResolution_ = f.Vec2("referenceResolution", referenceResolution_);
  match_ = f.Float("matchWidthOrHeight", match_);
  return f.ok();
}

}  // namespace qm
