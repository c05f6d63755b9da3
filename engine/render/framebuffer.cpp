/*
 * Stores pixels in one contiguous block, clips writes to its bounds, and moves the block to and
 * from PNG files through SDL surfaces. Resize() is the one place here that sets the dimensions and
 * the storage together, which keeps the row arithmetic valid; the constructor and LoadPng() both
 * go through it.
 */
#include "engine/render/framebuffer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace qm {

namespace {
// The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1
// becomes 255.5, cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Rgba8 Rgba8::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Framebuffer::Framebuffer(int width, int height) { Resize(width, height); }

void Framebuffer::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Assigning rewrites every pixel even when the size is unchanged, and may move the storage, so
  // pointers from data() or Row() must be fetched again.
  pixels_.assign(static_cast<size_t>(width_) * height_, Rgba8{});
}

Rgba8 Framebuffer::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Framebuffer::SetPixel(int x, int y, Rgba8 p) {
  if (!Contains(x, y)) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = p;
}

void Framebuffer::Clear(Rgba8 p) { FillRect(0, 0, width_, height_, p); }

void Framebuffer::FillRect(int x, int y, int w, int h, Rgba8 p) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  // The far edge is taken from the unclipped x: x = -3 with w = 5 ends at 2 and fills columns 0
  // and 1.
  int x1 = std::min(width_, x + std::max(0, w)), y1 = std::min(height_, y + std::max(0, h));
  if (x0 >= x1 || y0 >= y1) return;
  // One row pixel by pixel, the rest as copies of it: wide stores, not one pixel at a time.
  std::fill(Row(y0) + x0, Row(y0) + x1, p);
  const size_t bytes = sizeof(Rgba8) * static_cast<size_t>(x1 - x0);
  for (int row = y0 + 1; row < y1; ++row) std::memcpy(static_cast<void*>(Row(row) + x0), Row(y0) + x0, bytes);
}

ImageIoResult Framebuffer::SavePng(const std::string& path) const {
  if (width_ == 0 || height_ == 0) return {false, path + ": cannot save an empty framebuffer"};
  // SDL only reads from the pixels here, the cast is for its C signature.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Rgba8*>(pixels_.data()), width_, height_, 32, pitch(), SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {false, path + ": " + SDL_GetError()};
  int rc = IMG_SavePNG(surface, path.c_str());
  // The surface only borrowed pixels_, so freeing it leaves them intact.
  SDL_FreeSurface(surface);
  if (rc != 0) return {false, path + ": " + IMG_GetError()};
  return {};
}

ImageIoResult Framebuffer::LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return {false, path + ": " + IMG_GetError()};
  // RGBA32 has the byte order of Rgba8 on any platform, so rows can be copied raw. Both failure
  // returns come before Resize(), which keeps the old image.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return {false, path + ": " + SDL_GetError()};
  Resize(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < height_; ++y) {
    // Copied row by row because the surface's pitch may include padding, while rows here have
    // none.
    std::memcpy(Row(y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(pitch()));
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return {};
}

}  // namespace qm
