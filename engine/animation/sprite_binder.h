// Lets clips drive sprite renderers: "color.r|g|b|a" (the sprite colour) and
// "sprite" (a frame list of catalogue names). Added to every AnimationSystem.
#pragma once

#include "engine/animation/property_binding.h"

namespace qm {

class SpriteBinder : public PropertyBinder {
 public:
  int Resolve(std::string_view property) const override;
  void Write(GameObject& target, int channel, float value, std::string_view text) override;
};

}  // namespace qm
