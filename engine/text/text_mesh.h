// A line of text placed in the world like a sprite: it sorts with the world's
// renderers, follows its transform's position and scale, and draws through the
// engine's text renderer with an optional dark rim so it reads over any ground.
#pragma once

#include <string>

#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"

namespace qm {

class TextMesh : public Renderer {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Height of a line in world units at scale 1.
  float characterSize() const { return characterSize_; }
  void SetCharacterSize(float size) { characterSize_ = size; }
  bool bold() const { return bold_; }
  // Rim width in screen pixels; 0 draws none. Its alpha follows the text's.
  float outlineWidth() const { return outlineWidth_; }
  Color outlineColor() const { return outlineColor_; }

  // The font size in pixels the text would draw at with `worldToScreen`.
  int PixelSize(const Affine2& worldToScreen) const;

  Bounds bounds() const override;
  void Draw(const RenderContext& context) override;
  // "text", "color", "characterSize", "bold", "outlineWidth", "outlineColor",
  // plus the renderer's.
  bool LoadFields(const Fields& fields) override;

 private:
  std::string text_;
  Color color_ = Color::White();
  float characterSize_ = 0.5f;
  bool bold_ = true;
  float outlineWidth_ = 2;
  Color outlineColor_ = Color::FromRgba8(0x1F, 0x1B, 0x2D);
};

}  // namespace qm
