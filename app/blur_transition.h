// A blur that grows on a UI image from 0 to `range` each time its object is
// shown, eased over `duration` seconds of game time and written as the
// material value "_Blur" of the renderer on its object (the image's, once the
// UI toolkit's images take it). Screens put it behind their popups.
#pragma once

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace qm {

class BlurTransition : public Component {
 public:
  float duration = 0.3f;
  float range = 100;
  Ease easeType = Ease::Linear;
  float startTime = 0;

  float blur() const { return blur_; }
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Write(float value);
  float blur_ = 0;
};

}  // namespace qm
