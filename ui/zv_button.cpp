/*
 * Animates a button's scale on press and release, and adds a message and a sound to its clicks.
 * Pointer events go to the base button first, then to Play, which pauses the opposite tween and
 * restarts or creates the wanted one. Clicks take a separate path that ButtonEx extends.
 */
#include "ui/zv_button.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"

namespace qm::Zorvant {

const AnimationCurve& ZVButton::InCurve() {
  static const AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  return curve;
}

const AnimationCurve& ZVButton::OutCurve() {
  // The middle key doubles the change: going from 0.96 to 1, the scale reaches 0.96 + 2 * 0.04 =
  // 1.04 at half time, then settles at 1.
  static const AnimationCurve curve({Keyframe{0, 0, 0, 0}, Keyframe{0.5f, 2, 0, 0}, Keyframe{1, 1, 0, 0}});
  return curve;
}

void ZVButton::Awake() {
  Button::Awake();
  SetTransition(SelectableTransition::None);
}

void ZVButton::OnPointerDown(PointerEventData& data) {
  Button::OnPointerDown(data);
  if (IsInteractable() && isAnimation) PlayDownAnimation();
}

void ZVButton::OnPointerUp(PointerEventData& data) {
  Button::OnPointerUp(data);
  // Interactability is not checked here, so a button disabled while held down still returns to
  // full size.
  if (isAnimation) PlayUpAnimation();
}

void ZVButton::OnPointerClick(PointerEventData& data) { Button::OnPointerClick(data); }

void ZVButton::PlayDownAnimation() {
  if (!IsInteractable()) return;
  Play(inTweener_, outTweener_, PressedScale, inDuration, InCurve());
}

void ZVButton::PlayUpAnimation() { Play(outTweener_, inTweener_, UnPressedScale, outDuration, OutCurve()); }

void ZVButton::Play(TweenOf<Vector3>& tween, TweenOf<Vector3>& other, Vector3 scale, float duration,
                    const AnimationCurve& curve) {
  // The two never pull against each other.
  if (other.IsActive()) other.Pause();
  // Auto-kill is off below, so a finished tween stays available for this restart. Its duration and
  // curve are those of the first play; later changes to inDuration or outDuration do not affect
  // it.
  if (tween.IsActive()) {
    tween.Restart();
    return;
  }
  tween = Engine::Get()
              .Service<TweenSystem>()
              .Scale(transform(), scale, duration)
              .SetEase(curve)
              .SetUnscaledTime(true)
              .SetAutoKill(false);
}

bool ZVButton::LoadFields(const Fields& fields) {
  // A missing field falls back to these literals, not to the member's current value.
  isAnimation = fields.Bool("isAnimation", true);
  inDuration = fields.Float("inDuration", 0.1f);
  outDuration = fields.Float("outDuration", 0.2f);
  return Button::LoadFields(fields) && fields.ok();
}

}  // namespace qm::Zorvant

namespace qm {

void ButtonEx::OnPointerClick(PointerEventData& data) {
  Zorvant::ZVButton::OnPointerClick(data);
  if (!msg.empty()) UIStateManager::Send(msg);
  PlayUISound(soundName.empty() ? kClickSound : std::string_view(soundName));
}

void ButtonEx::Tap() {
  // Runs the click path with default pointer data; no press or release animation is played.
  PointerEventData data;
  OnPointerClick(data);
}

bool ButtonEx::LoadFields(const Fields& fields) {
  msg = fields.String("msg");
  soundName = fields.String("soundName");
  return Zorvant::ZVButton::LoadFields(fields);
}

}  // namespace qm
