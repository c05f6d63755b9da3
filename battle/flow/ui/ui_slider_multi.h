// The two-layer health bar of the battle display (castles and the portal): a
// front fill that follows a change quickly and a back fill that trails
// behind it, both replaying the same two tweens; optionally the bar shows
// only while it changes.
#pragma once

#include <functional>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace qm {

class UISliderMulti : public Component {
 public:
  Ref<CanvasGroup> AlphaGroup;
  Ref<Image> Background, BackFill, FrontFill;
  float backDuration = 0.65f;
  float frontDuration = 0.5f;
  float backDelay = 0;
  float frontDelay = 0.02f;
  // Shown only while it changes.
  bool isFade = false;
  float fadeOutDelay = 1;
  TweenOf<float> frontTweener, backTweener;
  // The values the fills were last sent to: the next change starts there.
  float frontFillValue = 1, backFillValue = 1;

  void Init(float value);
  // Both fills move to `value` (0..1) from the last value sent; the end
  // actions run when their fill arrives.
  void SetValue(float value, std::function<void()> frontEnd = nullptr, std::function<void()> backEnd = nullptr);
  void SetAlpha(float alpha);
  void SetForceValue(float value) {
    SetForceFrontValue(value);
    SetForceBackValue(value);
  }
  void SetForceFrontValue(float value) { frontFillValue = value; }
  void SetForceBackValue(float value) { backFillValue = value; }
  void OnEnter();
  void OnExit();

  // "AlphaGroup" (path to a CanvasGroup, empty: this object's), "Background",
  // "BackFill", "FrontFill" (paths to images), and the numbers by their names.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void MakeTweens();
  void CompleteTweens();
  std::string paths_[4];
};

}  // namespace qm
