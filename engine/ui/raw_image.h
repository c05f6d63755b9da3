// A texture shown through a UV rectangle: scrolling backgrounds and video
// frames. The UV rectangle is in units of the picture (x, y, width, height;
// 0..1 shows it once); with repeat on, values outside 0..1 wrap around.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace qm {

class Texture;
class Sprite;

class RawImage : public Graphic {
 public:
  // A whole texture, owned elsewhere; it must outlive its use here.
  void SetTexture(const Texture* texture);
  const Texture* texture() const { return texture_; }
  // A catalogue sprite's part of its atlas as the picture.
  void SetSprite(std::string_view catalogueName);
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect uv) { uvRect_ = uv; }
  bool repeat() const { return repeat_; }
  void SetRepeat(bool on) { repeat_ = on; }

  void Draw(const UiDrawContext& context) override;

  // "sprite" (catalogue name), "uvRect": [x, y, w, h], "repeat", plus the graphic's.
  bool LoadFields(const Fields& fields) override;

 private:
  const Sprite* ResolveSprite() const;

  const Texture* texture_ = nullptr;
  std::string spriteName_;
  mutable const Sprite* sprite_ = nullptr;
  Rect uvRect_{0, 0, 1, 1};
  bool repeat_ = true;
};

}  // namespace qm
