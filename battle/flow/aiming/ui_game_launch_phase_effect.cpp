/*
 * Fills and shows the launch banner. LoadFields sets the child paths, Awake resolves them to
 * labels, and the two setters write the texts and return the banner for chaining.
 */
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"

namespace qm {

bool UIGameLaunchPhaseEffect::LoadFields(const Fields& fields) {
  descriptionPath_ = fields.String("TextDescript", descriptionPath_);
  slingTypePath_ = fields.String("TextSlingType", slingTypePath_);
  return true;
}

void UIGameLaunchPhaseEffect::Awake() {
  if (Transform* t = transform().Find(descriptionPath_)) TextDescript = t->gameObject().GetComponent<Label>();
  if (Transform* t = transform().Find(slingTypePath_)) TextSlingType = t->gameObject().GetComponent<Label>();
}

UIGameLaunchPhaseEffect& UIGameLaunchPhaseEffect::SetText(const std::string& value) {
  // The string is kept even when the label is missing; only the label write is skipped.
  text = value;
  if (Label* label = TextDescript.Get()) label->SetText(text);
  return *this;
}

UIGameLaunchPhaseEffect& UIGameLaunchPhaseEffect::SetSlingTypeText(const std::string& value) {
  slingTypeText = value;
  if (Label* label = TextSlingType.Get()) label->SetText(slingTypeText);
  return *this;
}

void UIGameLaunchPhaseEffect::OnPlay() {
  // Looks the labels up again if either is missing, before the banner is shown.
  if (!TextDescript || !TextSlingType) Awake();
  gameObject().SetActive(true);
  isPlaying = true;
}

// Clears the flag only; the object's active state is left to the caller.
void UIGameLaunchPhaseEffect::OnStop() { isPlaying = false; }

}  // namespace qm
