// The game's font (DejaVu Sans, regular and bold) opened at the pixel sizes
// labels ask for: measuring and rasterising UTF-8 runs into coverage masks.
// The text layout and the sprite catalogue's picture texts use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite_painter.h"

namespace qm {

enum class FontFace { Regular, Bold };

struct FontMetrics {
  int ascent = 0;    // pixels above the baseline
  int height = 0;    // ascent + descent: the height of a rendered run
  int lineSkip = 0;  // baseline to baseline
};

// Where the font files were found, or why not.
struct FontLocation {
  std::string regular;
  std::string bold;              // the regular file when no bold one exists
  std::vector<std::string> tried;
  std::string error;             // empty when found
  bool ok() const { return error.empty(); }
};

// Looks for DejaVuSans.ttf and DejaVuSans-Bold.ttf: first in the usual
// system folder, then under `extraDirs` and the other system font folders.
FontLocation FindGameFont(const std::vector<std::string>& extraDirs = {});

class FontLibrary {
 public:
  // Without a font every measure is 0 and every render empty; the error is logged once.
  explicit FontLibrary(const FontLocation& location);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool ok() const;
  const std::string& error() const;

  // Sizes are clamped to 4..256 pixels.
  FontMetrics Metrics(FontFace face, int pixelSize);
  int MeasureWidth(FontFace face, int pixelSize, std::string_view utf8);
  CoverageMask Render(FontFace face, int pixelSize, std::string_view utf8);
  // Whether the face draws the code point with a glyph of its own rather than
  // the missing-glyph box; false without a font.
  bool HasGlyph(FontFace face, char32_t codepoint);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm
