// A picture in a UI layout: a catalogue sprite (or a plain colour), drawn
// stretched, 9-sliced or partly filled, with the "Default" or "Grayscale"
// material preset. Its preferred layout size is the sprite's native size.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/raster.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace qm {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic, public ILayoutElement {
 public:
  // Null draws the colour alone.
  const Sprite* sprite() const;
  void SetSprite(const Sprite* sprite);
  // By catalogue name; a name the catalogue lacks draws the placeholder
  // (warned once). An empty name clears the sprite.
  void SetSprite(std::string_view catalogueName);
  const std::string& spriteName() const { return spriteName_; }

  ImageType type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  // Filled images: how much shows (0..1), and how it grows.
  float fillAmount() const { return fill_.amount; }
  void SetFillAmount(float amount) { fill_.amount = mathf::Clamp01(amount); }
  const FillSettings& fill() const { return fill_; }
  void SetFill(const FillSettings& fill) { fill_ = fill; }

  // A material by name; "Grayscale" draws the picture grey.
  const std::string& materialName() const { return materialName_; }
  void SetMaterial(std::string name) { materialName_ = std::move(name); }

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();
  // The sprite's size in canvas units (zero without a sprite).
  Vector2 nativeSize() const;

  float minWidth() const override { return 0; }
  float preferredWidth() const override { return nativeSize().x; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override { return nativeSize().y; }

  void Draw(const UiDrawContext& context) override;

  // "sprite" (catalogue name), "imageType" ("Simple"/"Sliced"/"Filled"),
  // "fillMethod" ("Horizontal"/"Vertical"/"Radial360"), "fillAmount",
  // "fillOrigin" ("Bottom"/"Right"/"Top"/"Left"), "fillClockwise",
  // "material" ("Default"/"Grayscale"), plus the graphic's.
  bool LoadFields(const Fields& fields) override;

 private:
  std::string spriteName_;
  mutable const Sprite* sprite_ = nullptr;
  mutable bool resolved_ = true;
  ImageType type_ = ImageType::Simple;
  FillSettings fill_{FillMethod::Horizontal, 1, FillOrigin::Left, true};
  std::string materialName_ = "Default";
};

}  // namespace qm
