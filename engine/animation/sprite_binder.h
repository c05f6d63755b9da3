// Lets clips drive sprite renderers: "color.r|g|b|a" (the sprite colour),
// "sprite" (a frame list of catalogue names) and the pose of a figure's
// parts, "body|head|weapon.position.x|y" (world units, the figure facing
// left) and "body|head|weapon.rotation.z" (degrees). Added to every
// AnimationSystem.
#pragma once

#include "engine/animation/property_binding.h"

namespace qm {

class SpriteBinder : public PropertyBinder {
 public:
  int Resolve(std::string_view property) const override;
  void Write(GameObject& target, int channel, float value, std::string_view text) override;
};

}  // namespace qm
