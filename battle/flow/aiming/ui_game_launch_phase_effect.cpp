#include "battle/flow/aiming/ui_game_launch_phase_effect.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"

namespace qm {

bool UIGameLaunchPhaseEffect::LoadFields(const Fields& fields) {
  descriptionPath_ = fields.String("TextDescription", "Text");
  slingTypePath_ = fields.String("TextSlingType", "SlingType");
  return true;
}

void UIGameLaunchPhaseEffect::Awake() {
  if (Transform* t = transform().Find(descriptionPath_)) TextDescription = t->gameObject().GetComponent<Label>();
  if (Transform* t = transform().Find(slingTypePath_)) TextSlingType = t->gameObject().GetComponent<Label>();
}

void UIGameLaunchPhaseEffect::SetText(std::string value) {
  text = std::move(value);
  if (Label* label = TextDescription.Get()) label->SetText(text);
}

void UIGameLaunchPhaseEffect::SetSlingTypeText(std::string value) {
  slingTypeText = std::move(value);
  if (Label* label = TextSlingType.Get()) label->SetText(slingTypeText);
}

void UIGameLaunchPhaseEffect::OnPlay() {
  if (!TextDescription || !TextSlingType) Awake();
  gameObject().SetActive(true);
  isPlaying = true;
}

void UIGameLaunchPhaseEffect::OnStop() { isPlaying = false; }

}  // namespace qm
