/*
 * Shakes and zooms are handed to the tween system and run on after the call returns. Both reach
 * the camera through Main, which keeps the first camera it finds, and both do nothing when there
 * is none. Overlapping shakes share one rest position and one counter, and the camera is put back
 * when that counter returns to zero.
 */
#include "app/camera_manager.h"

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_system.h"

namespace qm {

Camera* CameraManager::Main() {
  if (!MainCamera) MainCamera = gameObject().GetComponent<Camera>();
  if (!MainCamera) MainCamera = Camera::main();
  return MainCamera;
}

void CameraManager::Start() {
  OnShake(0, 0.5f);
  DisableCameraFX();
}

void CameraManager::OnShake(float power, float duration) {
  Camera* camera = Main();
  if (!camera) return;
  Transform& t = camera->transform();
  // A shake started during another would take the shaken spot as its rest.
  if (shakes_ == 0) shakeBase_ = t.localPosition();
  ++shakes_;
  // Weak references, because the tween can complete after the manager or the camera has been
  // destroyed.
  Ref<CameraManager> self(this);
  Ref<Camera> shaken(camera);
  Engine::Get()
      .Service<TweenSystem>()
      .ShakePosition(t, duration, power * 0.1f, 10, 90, false, true)
      .SetEase(Ease::Linear)
      .OnComplete([self, shaken] {
        CameraManager* manager = self.Get();
        // The count drops before the camera is looked at, so it stays right even if the camera is
        // gone. Two overlapping shakes count 1, 2, then 1 and 0 as they end, and only the step to
        // 0 restores the position.
        if (!manager || --manager->shakes_ > 0) return;
        if (Camera* c = shaken.Get()) c->transform().SetLocalPosition(manager->shakeBase_);
      });
}

void CameraManager::Zoom(float startZoom, float endZoom, float duration, float delay,
                         std::function<void()> endCallback, bool unscaled) {
  Camera* camera = Main();
  // With no camera nothing runs, endCallback included.
  if (!camera) return;
  // The start size applies at once, so it already holds during the delay.
  camera->SetOrthographicSize(startZoom);
  auto tween = Engine::Get().Service<TweenSystem>().To<float>(
      *camera, [camera] { return camera->orthographicSize(); }, [camera](float v) { camera->SetOrthographicSize(v); },
      endZoom, duration);
  tween.SetDelay(delay).SetEase(Ease::InOutQuint).SetUnscaledTime(unscaled);
  if (endCallback) tween.OnComplete(std::move(endCallback));
}

void CameraManager::OnDungeonZoomIn(float startZoom, float inZoom, float duration, float delay,
                                    std::function<void()> endCallback) {
  Zoom(startZoom, inZoom, duration, delay, std::move(endCallback), false);
}

void CameraManager::OnDungeonZoomOut(float startZoom, float outZoom, float duration, float delay,
                                     std::function<void()> endCallback) {
  Zoom(startZoom, outZoom, duration, delay, std::move(endCallback), true);
}

void CameraManager::EnableCameraFX() {
  for (Component* part : {FxStageCamera, PanAndZoom, NumericBoundaries})
    if (part) part->SetEnabled(true);
}

void CameraManager::DisableCameraFX() {
  for (Component* part : {FxStageCamera, PanAndZoom, NumericBoundaries})
    if (part) part->SetEnabled(false);
}

}  // namespace qm
