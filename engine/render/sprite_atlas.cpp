/*
 * Owns an atlas texture with its sprites and computes where rectangles go in a new atlas. Sprites
 * live behind unique_ptr, so references from Add and pointers from Find stay good while the list
 * grows.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qm {

SpriteAtlas::SpriteAtlas(std::string name, std::unique_ptr<Texture> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  for (const auto& s : sprites_)
    if (s->name == name) return s.get();
  return nullptr;
}

Sprite& SpriteAtlas::Add(Sprite sprite) {
  sprite.texture = texture_.get();
  sprite.atlas = name_;
  sprites_.push_back(std::make_unique<Sprite>(std::move(sprite)));
  return *sprites_.back();
}

AtlasLayout PackAtlas(const std::vector<std::pair<int, int>>& sizes, int padding) {
  AtlasLayout layout;
  layout.rects.resize(sizes.size());
  if (sizes.empty()) return layout;
  double area = 0;
  int widest = 0;
  for (auto [w, h] : sizes) {
    area += static_cast<double>(w + padding) * (h + padding);
    widest = std::max(widest, w + 2 * padding);
  }
  // Roughly square; exactly the sprite's size for a lone unpadded sprite, so
  // textures meant to repeat (line dashes) wrap cleanly.
  const int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.2))));
  layout.width = width;

  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal heights keep their input order and the same sizes give the same layout.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  int x = padding, y = padding, shelf = 0;
  for (size_t i : order) {
    auto [w, h] = sizes[i];
    // Sizes 10x4 and 10x8 with padding 2 give width 16: the taller goes to (2, 2), the other would
    // end at 26 and so opens a shelf at (2, 12), for a height of 18.
    if (x + w + padding > width) {
      y += shelf + padding;
      x = padding;
      shelf = 0;
    }
    layout.rects[i] = PixelRect{x, y, w, h};
    x += w + padding;
    shelf = std::max(shelf, h);
  }
  layout.height = y + shelf + padding;
  return layout;
}

}  // namespace qm
