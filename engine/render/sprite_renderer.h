// Draws one sprite at its object's transform: colour, flips, simple or
// 9-sliced drawing, fills (radial too) and the material effects of its
// material and property block. A figure may be drawn by its moving parts
// instead, each posed about its joint.
#pragma once

#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_draw.h"
#include "engine/render/sprite_parts.h"

namespace qm {

class SpriteRenderer : public Renderer {
 public:
  // Null draws nothing.
  const Sprite* sprite() const;
  void SetSprite(const Sprite* sprite);
  // By catalogue name: a name the catalogue lacks draws the placeholder (warned once).
  // Either drops the figure's parts.
  void SetSprite(std::string_view catalogueName);

  // Draws the figure of `parts` by its parts (its whole picture becomes the
  // sprite); null goes back to drawing the sprite whole. Poses start at rest.
  void SetFigureParts(const FigurePartSet* parts);
  const FigurePartSet* figureParts() const { return parts_; }
  void SetPartPose(FigurePart part, const FigurePartPose& pose) { poses_[int(part)] = pose; }
  const FigurePartPose& partPose(FigurePart part) const { return poses_[int(part)]; }
  void ResetPartPoses();

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return options_.flipX; }
  void SetFlipX(bool flip) { options_.flipX = flip; }
  bool flipY() const { return options_.flipY; }
  void SetFlipY(bool flip) { options_.flipY = flip; }
  SpriteDrawMode drawMode() const { return options_.mode; }
  void SetDrawMode(SpriteDrawMode mode) { options_.mode = mode; }
  // Local size of a sliced sprite in world units; zero uses the sprite's own.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }

  const FillSettings& fill() const { return options_.fill; }
  void SetFill(const FillSettings& fill) { options_.fill = fill; }
  void SetFillAmount(float amount) { options_.fill.amount = mathf::Clamp01(amount); }

  Bounds bounds() const override;
  void Draw(const RenderContext& context) override;
  // A whole opaque picture (simple or sliced) drawn plainly and unrotated over all of the area.
  bool CoversOpaque(const RenderContext& context, const Rect& area) const override;

  // "sprite", "color", "flipX", "flipY", "drawMode" ("Simple"/"Sliced"), "size",
  // "fillMethod" ("None"/"Horizontal"/"Vertical"/"Radial360"), "fillAmount",
  // "fillOrigin" ("Bottom"/"Right"/"Top"/"Left"), "fillClockwise", plus the renderer's.
  bool LoadFields(const Fields& fields) override;

 private:
  mutable const Sprite* sprite_ = nullptr;
  mutable std::string pendingKey_;  // resolved once a catalogue exists
  const FigurePartSet* parts_ = nullptr;
  FigurePartPose poses_[kFigurePartCount];
  Color color_ = Color::White();
  SpriteDrawOptions options_;
  Vector2 size_;
};

}  // namespace qm
