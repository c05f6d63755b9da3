// Pixel images the renderer samples: sprite atlases, dash textures, glyph
// caches. Pixels are premultiplied RGBA8, top row first, so drawing can blend
// without dividing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/framebuffer.h"

namespace qm {

// A rectangle of whole pixels in an image, measured from its top-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// Straight colour to premultiplied pixel, and back.
Rgba8 Premultiply(Rgba8 straight);
Rgba8 Unpremultiply(Rgba8 premultiplied);

class Texture {
 public:
  Texture(std::string name, int width, int height);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Process-unique, for caches keyed by texture.
  uint64_t id() const { return id_; }

  // Writable pixels mark the texture changed (see pixelsVersion()).
  Rgba8* data() {
    ++pixelsVersion_;
    return pixels_.data();
  }
  const Rgba8* data() const { return pixels_.data(); }
  // Changes whenever the pixels may have changed (SetPixel, writable data()),
  // so what is worked out from them can tell when to work it out again.
  uint64_t pixelsVersion() const { return pixelsVersion_; }
  // Premultiplied pixel; transparent outside.
  Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 premultiplied);
  // Straight colour read back, for tests and screenshots.
  Color GetColor(int x, int y) const { return Unpremultiply(GetPixel(x, y)).ToColor(); }

  // Copy of a framebuffer's (straight) pixels, and back out for saving.
  static std::unique_ptr<Texture> FromFramebuffer(std::string name, const Framebuffer& fb);
  Framebuffer ToFramebuffer() const;

 private:
  std::string name_;
  int width_;
  int height_;
  uint64_t id_;
  uint64_t pixelsVersion_ = 0;
  std::vector<Rgba8> pixels_;
};

}  // namespace qm
