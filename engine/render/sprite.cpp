/*
 * Works out a sprite's local box, whether it hides what lies beneath, and the widened silhouette
 * for its outline. Opacity and silhouette are computed on demand and kept in mutable members, so
 * const calls write to the sprite.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm {

Bounds Sprite::bounds() const {
  Vector2 s = size();
  // A centred pivot gives zero; pivot (0, 0) on a 2 x 1 unit sprite gives (1, 0.5).
  Vector2 centre{(0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y};
  return Bounds{Vector3(centre), Vector3(s * 0.5f)};
}

bool Sprite::opaque() const {
  if (!texture) return false;
  if (opaqueOf_ == texture->id() && opaqueVersion_ == texture->pixelsVersion()) return opaque_;
  opaqueOf_ = texture->id();
  opaqueVersion_ = texture->pixelsVersion();
  const PixelRect& r = rect;
  // An empty rect or one reaching outside the texture counts as not opaque, and the loop below
  // then reads nothing.
  opaque_ = r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= texture->width() &&
            r.y + r.height <= texture->height();
  for (int y = r.y; opaque_ && y < r.y + r.height; ++y) {
    const Rgba8* row = texture->data() + static_cast<size_t>(y) * texture->width();
    for (int x = r.x; x < r.x + r.width; ++x)
      if (row[x].a != 255) {
        opaque_ = false;
        break;
      }
  }
  return opaque_;
}

// At 100 pixels per unit this is 4; at 32 it rounds to 1 and is raised to 2.
int Sprite::outlineRadius() const { return std::max(2, static_cast<int>(std::lround(pixelsPerUnit * 0.04f))); }

const Texture& Sprite::OutlineMask() const {
  if (outline_) return *outline_;
  const int r = outlineRadius();
  const int w = rect.width + 2 * r, h = rect.height + 2 * r;
  outline_ = std::make_unique<Texture>(name + "#outline", w, h);
  if (!texture) return *outline_;
  // Separable max filter over a square, then the corners rounded by a disc
  // test would cost more than it shows at these radii.
  std::vector<uint8_t> alpha(static_cast<size_t>(w) * h, 0), rowMax(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x)
      alpha[static_cast<size_t>(y + r) * w + x + r] = texture->GetPixel(rect.x + x, rect.y + y).a;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows first, then columns over the row result: with r = 4 that is 9 + 9 reads per pixel
      // instead of 81.
      uint8_t m = 0;
      for (int k = std::max(0, x - r); k <= std::min(w - 1, x + r); ++k) m = std::max(m, alpha[static_cast<size_t>(y) * w + k]);
      rowMax[static_cast<size_t>(y) * w + x] = m;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t m = 0;
      for (int k = std::max(0, y - r); k <= std::min(h - 1, y + r); ++k) m = std::max(m, rowMax[static_cast<size_t>(k) * w + x]);
      outline_->SetPixel(x, y, Rgba8{m, m, m, m});
    }
  return *outline_;
}

}  // namespace qm
