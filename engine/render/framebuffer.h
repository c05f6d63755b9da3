// An RGBA8 pixel surface: the software renderer draws into it, the window
// backend uploads it to the screen and the headless backend screenshots it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace qm {

// One pixel, bytes in memory order R, G, B, A (straight, not premultiplied alpha).
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  static Rgba8 FromColor(const Color& c);
  Color ToColor() const { return Color::FromRgba8(r, g, b, a); }
  constexpr bool operator==(const Rgba8&) const = default;
};

// Outcome of reading or writing an image file; `error` names the file and cause.
struct ImageIoResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

// Pixel rows are stored top row first; (0, 0) is the top-left pixel.
class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height);

  // Changes the size; the contents become transparent black.
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Outside the surface reads as transparent black and writes are ignored.
  Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 p);
  void Clear(Rgba8 p);
  // Overwrites (no blending) the part of the rectangle inside the surface.
  void FillRect(int x, int y, int w, int h, Rgba8 p);

  // Raw rows for uploading: width * 4 bytes per row, no padding.
  Rgba8* data() { return pixels_.data(); }
  const Rgba8* data() const { return pixels_.data(); }
  Rgba8* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const Rgba8* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  int pitch() const { return width_ * 4; }

  ImageIoResult SavePng(const std::string& path) const;
  // Replaces size and contents with the image at `path`; unchanged on failure.
  ImageIoResult LoadPng(const std::string& path);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba8> pixels_;
};

}  // namespace qm
