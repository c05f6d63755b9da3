// Canvases: the roots that UI layouts draw from. A screen-space canvas covers
// the screen (its units are screen pixels divided by the scaler's factor); a
// world-space canvas is a rectangle in the world seen through a camera (the
// battle's touch catchers). Canvases draw in sorting order, children in
// sibling order. The scaler fits the reference height and lets the width
// follow the screen's aspect.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/render/raster.h"

namespace qm {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
 public:
  ~Canvas() override;

  CanvasRenderMode renderMode() const { return renderMode_; }
  // A canvas made in code starts fitted to the screen; one switched to world
  // space keeps that placement until it is given its world rectangle.
  void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
  // Higher draws later (on top) and is hit first.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // A nested canvas with this set sorts on its own instead of drawing with its parent.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  // World-space canvases: the camera they are seen through; null uses the main camera.
  void SetWorldCamera(Camera* camera);
  Camera* worldCamera() const;

  // No canvas above this one.
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // Draws on its own: a root, or nested with overrideSorting.
  bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting_; }
  RectTransform* rectTransform() const;

  // Screen pixels per canvas unit of a screen-space root (the scaler's factor).
  float scaleFactor() const { return scaleFactor_; }
  // The canvas's world space to screen pixels (identity for screen space).
  Affine2 worldToScreen() const;
  // The point on the canvas plane under a screen point, in world space.
  Vector3 ScreenToWorld(Vector2 screen) const;

  // Places a screen-space root over a screen of this size; cheap when unchanged.
  void FitToScreen(int width, int height, Vector2 defaultReference);

  // "renderMode": "ScreenSpaceOverlay" | "WorldSpace", "sortingOrder", "overrideSorting".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  ObjectHandle camera_;
  float scaleFactor_ = 1;
  int fittedWidth_ = -1;
  int fittedHeight_ = -1;
  float fittedScale_ = -1;
  bool registered_ = false;
};

// Scales a screen-space root canvas with the screen: units are chosen so the
// reference resolution's height (by default) fills the screen.
class CanvasScaler : public Component {
 public:
  // Zero: the UI system's reference resolution.
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  // 0 fits the width, 1 the height (the default), between blends them.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m; }
  // Screen pixels per canvas unit for this screen.
  float ScaleFactorFor(Vector2 screen, Vector2 defaultReference) const;

  // "referenceResolution": [w, h], "matchWidthOrHeight".
  bool LoadFields(const Fields& fields) override;

 private:
  Vector2 referenceResolution_;
  float match_ = 1;
};

}  // namespace qm
