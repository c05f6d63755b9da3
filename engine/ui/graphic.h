// Base of everything a canvas draws (images, raw images, labels, effects):
// a colour, whether it catches the pointer, and a draw step into the
// framebuffer. The canvas renderer walks the tree and calls Draw in sibling
// order; the raycaster asks RaycastLocal.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/raster.h"

namespace qm {

class Engine;
class RectTransform;
class Transform;
class UiSystem;

// The state a graphic is drawn in: where its canvas maps to on the screen,
// the alpha of the groups above it, the clip of masks above it and the
// colour effects above it.
struct UiDrawContext {
  Framebuffer& framebuffer;
  Engine& engine;
  const UiSystem& ui;
  Affine2 worldToScreen;  // the canvas's world space to screen pixels
  float alpha = 1;
  bool hasClip = false;
  Rect clip;               // screen pixels
  Color effectColor = Color::White();
  float effectBlend = 0;   // 0..1 toward effectColor, keeping alpha
  float grayscale = 0;     // 0..1

  const Rect* clipRect() const { return hasClip ? &clip : nullptr; }
  Affine2 LocalToScreen(const Transform& t) const;
  // The screen box around a rectangle's corners.
  Rect ScreenRect(const RectTransform& rt) const;
  // Screen pixels per local unit of `t` along x.
  float PixelScale(const Transform& t) const;
  // A graphic's colour with the groups' alpha and the colour effects applied.
  Color Finish(Color c) const;
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  virtual void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // Multiplied into the colour by a widget's transition, so the colour the
  // game set is kept.
  Color transitionTint() const { return tint_; }
  void SetTransitionTint(Color c) { tint_ = c; }
  // color() times the transition tint.
  Color effectiveColor() const { return color_ * tint_; }

  RectTransform* rectTransform() const;
  // Whether a point in local units catches the pointer: inside the rectangle.
  virtual bool RaycastLocal(Vector2 local) const;
  virtual void Draw(const UiDrawContext& context) {}

  // "color", "raycastTarget".
  bool LoadFields(const Fields& fields) override;

 protected:
  // The layout around this graphic should measure it again (size-giving changes).
  void SetLayoutDirty();

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace qm
