// The battle scene's camera service: shakes the main camera, zooms it in at
// a battle's start and out at its end (the zoom-out on real time, so the end
// phase's slow motion does not slow it), and switches the free camera
// controls of the developer tools. Placed in each battle scene and living
// with it; callers test for it, since other scenes have none.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/singleton.h"

namespace qm {

class Camera;

class CameraManager : public MonoSingleton<CameraManager> {
 public:
  // The battle camera: the object's own camera, else the scene's main camera.
  Camera* MainCamera = nullptr;
  // The free-camera parts; any may be absent, and then nothing happens to it.
  Component* FxStageCamera = nullptr;
  Component* PanAndZoom = nullptr;
  Component* NumericBoundaries = nullptr;

  // A position shake of strength power x 0.1. Shakes may overlap; when the
  // last one ends the camera is back where it stood before the first began.
  void OnShake(float power, float duration);
  // Orthographic size from startZoom to inZoom on game time.
  void OnDungeonZoomIn(float startZoom, float inZoom, float duration, float delay, std::function<void()> endCallback);
  // The same on real time.
  void OnDungeonZoomOut(float startZoom, float outZoom, float duration, float delay, std::function<void()> endCallback);
  void EnableCameraFX();
  void DisableCameraFX();

 protected:
  void Start() override;

 private:
  Camera* Main();
  // Where the camera stood before the running shakes, and how many run.
  Vector3 shakeBase_{};
  int shakes_ = 0;

  void Zoom(float startZoom, float endZoom, float duration, float delay, std::function<void()> endCallback,
            bool unscaled);
};

}  // namespace qm
