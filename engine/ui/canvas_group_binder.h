// Lets animation clips fade a UI subtree: the channel "alpha" writes the
// CanvasGroup on the animated object (popups fade in and out this way).
#pragma once

#include "engine/animation/property_binding.h"

namespace qm {

class CanvasGroupAlphaBinder : public PropertyBinder {
 public:
  int Resolve(std::string_view property) const override { return property == "alpha" ? 0 : -1; }
  // An object without a CanvasGroup is left as it is.
  void Write(GameObject& target, int channel, float value, std::string_view text) override;
};

}  // namespace qm
