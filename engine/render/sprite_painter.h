// Draws catalogue pictures in the game's flat style: a simple shape in two
// tones with a dark outline, an optional symbol and an optional short text.
// The sprite catalogue paints every entry into its atlas with this.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace qm {

// 8-bit coverage of rendered text, rows top first.
struct CoverageMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
};

// Renders short texts for pictures; the text layer provides one backed by
// the game's font. Without one, texts are left out.
class SpriteTextPainter {
 public:
  virtual ~SpriteTextPainter() = default;
  // `pixelHeight` is the font size in pixels; an empty mask means nothing to draw.
  virtual CoverageMask RenderText(std::string_view text, int pixelHeight, bool bold) const = 0;
};

// The parts of a figure (shape "figure"), by name; sprite_figure.h lists them.
struct FigureParts {
  std::string kind;     // the build: how the body stands and what it wears by default
  std::string head;     // headgear
  std::string weapon;   // held in the front hand
  std::string offhand;  // carried on the back arm; "none" for nothing
  Color skin = Color::FromRgba8(0xF2, 0xC4, 0x9B);
  Color accent = Color::FromRgba8(0xE8, 0xC0, 0x4A);
  float ground = 0.04f;  // the feet's line, as a share of the height from the bottom
};

// Where a ground (shape "field") lays its lane and frame, as shares of its
// height from the bottom.
struct GroundParts {
  float castle = 0.1f;   // the castle's clearing
  float portal = 0.86f;  // the portal's clearing; unused when mirrored
  bool mirror = false;   // both ends a castle's (PvP): the upper half mirrors the lower
  Color mine = Color::FromRgba8(0x4A, 0x8F, 0xE0);
  Color opponent = Color::FromRgba8(0xE0, 0x55, 0x4A);
};

// Everything that decides one picture, defaults applied.
struct SpritePaintSpec {
  std::string shape = "roundrect";
  int width = 64;
  int height = 64;
  Color fill = Color::White();
  Color outline = Color::FromRgba8(0x1F, 0x1B, 0x2D);
  bool hasOutline = true;
  bool twoTone = true;      // darker lower rim and a light upper rim
  float radius = -1;        // corner radius in pixels for rounded shapes; < 0 picks one
  std::string symbol;       // empty: none
  Color symbolColor = Color::FromRgba8(0xFF, 0xF4, 0xD6);
  std::string text;         // empty: none
  Color textColor = Color::White();
  FigureParts figure;       // shape "figure" only; fill is the body's colour
  int figurePart = -1;      // shape "figure": one moving part alone (sprite_figure.h), or all when negative
  GroundParts ground;       // shape "field" only
};

// The shape and symbol names PaintSprite knows.
const std::vector<std::string>& SpriteShapeNames();
const std::vector<std::string>& SpriteSymbolNames();
bool IsSpriteShape(std::string_view name);
bool IsSpriteSymbol(std::string_view name);

// Paints into `area` of `target`, replacing what was there.
void PaintSprite(Texture& target, const PixelRect& area, const SpritePaintSpec& spec, const SpriteTextPainter* text);

// The magenta and black checker drawn for keys the catalogue lacks.
void PaintPlaceholder(Texture& target, const PixelRect& area);

}  // namespace qm
