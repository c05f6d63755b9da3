// The animated toolkit button of the shared UI library: pressing shrinks it
// to 0.96 in 0.1 s, releasing springs it back past its rest size and settles
// in 0.2 s, both on real time; the colour transition is off, the scale is
// the only feedback. Each button makes its two tweens once and restarts them.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/curve.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

namespace qm::Zorvant {

class ZVButton : public Button {
 public:
  bool isAnimation = true;
  float inDuration = 0.1f;
  float outDuration = 0.2f;
  static constexpr Vector3 UnPressedScale{1, 1, 1};
  static constexpr Vector3 PressedScale{0.96f, 0.96f, 0.96f};

  // Shared by every button, made at their first use: a straight press and a
  // release through (0.5, 2) that overshoots by the whole shrink.
  static const AnimationCurve& InCurve();
  static const AnimationCurve& OutCurve();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

  void PlayDownAnimation();
  void PlayUpAnimation();
  const TweenOf<Vector3>& inTweener() const { return inTweener_; }
  const TweenOf<Vector3>& outTweener() const { return outTweener_; }

  // "isAnimation", "inDuration", "outDuration", plus the selectable's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Play(TweenOf<Vector3>& tween, TweenOf<Vector3>& other, Vector3 scale, float duration, const AnimationCurve& curve);
  TweenOf<Vector3> inTweener_;
  TweenOf<Vector3> outTweener_;
};

}  // namespace qm::Zorvant

namespace qm {

// The game's button: on every click that reaches it (also while it is not
// interactable, so screens can answer a refused tap with a toast) it sends
// its UI message, when set, and plays its sound: `soundName` when set, else
// the standard click.
class ButtonEx : public Zorvant::ZVButton {
 public:
  static constexpr std::string_view kClickSound = "Sound_SFX_UI_1";
  std::string msg;
  std::string soundName;

  void OnPointerClick(PointerEventData& data) override;
  // As a tap on the button that reached it.
  void Tap();

  // "msg", "soundName", plus the animated button's.
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
