/*
 * Stores premultiplied pixels and converts them from and to the straight colours of a framebuffer.
 * Reads and writes outside the image are ignored, and a write that lands raises the version that
 * caches compare.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>

namespace qm {

namespace {
std::atomic<uint64_t> gNextTextureId{1};
}

Rgba8 Premultiply(Rgba8 s) {
  // Adding 127 rounds to nearest: 3 at alpha 128 gives (384 + 127) / 255 = 2, where plain division
  // gives 1.
  auto mul = [&](uint8_t c) { return static_cast<uint8_t>((c * s.a + 127) / 255); };
  return {mul(s.r), mul(s.g), mul(s.b), s.a};
}

Rgba8 Unpremultiply(Rgba8 p) {
  // Zero alpha holds no colour to recover and would divide by zero below.
  if (p.a == 0) return {};
  // The cap matters when a channel exceeds its alpha: 200 at alpha 100 works out as 510.
  auto div = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + p.a / 2) / p.a)); };
  return {div(p.r), div(p.g), div(p.b), p.a};
}

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      id_(gNextTextureId++),
      pixels_(static_cast<size_t>(width_) * height_) {}

Rgba8 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Rgba8 p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ++pixelsVersion_;
  pixels_[static_cast<size_t>(y) * width_ + x] = p;
}

std::unique_ptr<Texture> Texture::FromFramebuffer(std::string name, const Framebuffer& fb) {
  auto tex = std::make_unique<Texture>(std::move(name), fb.width(), fb.height());
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) tex->SetPixel(x, y, Premultiply(fb.GetPixel(x, y)));
  return tex;
}

Framebuffer Texture::ToFramebuffer() const {
  Framebuffer fb(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) fb.SetPixel(x, y, Unpremultiply(GetPixel(x, y)));
  return fb;
}

}  // namespace qm
