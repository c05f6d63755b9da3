// One atlas texture and the sprites cut from it. The sprite catalogue builds
// atlases at load; the game enumerates them by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace qm {

class SpriteAtlas {
 public:
  SpriteAtlas(std::string name, std::unique_ptr<Texture> texture);

  const std::string& name() const { return name_; }
  const Texture& texture() const { return *texture_; }
  Texture& texture() { return *texture_; }
  // In the order they were added.
  const std::vector<std::unique_ptr<Sprite>>& sprites() const { return sprites_; }
  // Null when absent.
  const Sprite* Find(std::string_view name) const;

  // Adds a sprite cut from this atlas's texture; texture and atlas name are filled in.
  Sprite& Add(Sprite sprite);

 private:
  std::string name_;
  std::unique_ptr<Texture> texture_;
  std::vector<std::unique_ptr<Sprite>> sprites_;
};

// Places rectangles of the given sizes on shelves, tallest first, with
// `padding` pixels around each; returns their top-left corners and the
// texture size needed. One rectangle without padding fills the texture exactly.
struct AtlasLayout {
  std::vector<PixelRect> rects;  // in input order
  int width = 0;
  int height = 0;
};
AtlasLayout PackAtlas(const std::vector<std::pair<int, int>>& sizes, int padding = 2);

}  // namespace qm
