// A thick line through a list of points (sling ropes, aim indicators), with
// width and colour running from its start to its end. A texture in the
// material's "_MainTex" repeats along it, shifted by the "_Offset" property,
// so dashes can scroll.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace qm {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin.
  void SetPositionCount(int count);
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);  // out of range is ignored
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }

  // World points, or points in the object's local space when false.
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
  Color startColor() const { return startColor_; }
  Color endColor() const { return endColor_; }
  void SetColors(Color start, Color end) { startColor_ = start; endColor_ = end; }
  // Stretch: the texture once over the whole line; Tile: once per world unit.
  LineTextureMode textureMode() const { return textureMode_; }
  void SetTextureMode(LineTextureMode mode) { textureMode_ = mode; }

  Bounds bounds() const override;
  void Draw(const RenderContext& context) override;

  // "positions": [[x, y, z]...], "useWorldSpace", "startWidth", "endWidth",
  // "startColor", "endColor", "textureMode" ("Stretch"/"Tile"), "texture" (an
  // atlas name, set as "_MainTex" of this line's material), plus the renderer's.
  bool LoadFields(const Fields& fields) override;

 private:
  std::vector<Vector3> WorldPoints() const;

  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  LineTextureMode textureMode_ = LineTextureMode::Stretch;
};

}  // namespace qm
