/*
 * Fills the consent page's labels from its model and passes its confirm button on to the model's
 * confirm action. Awake binds the labels once, and OnRefresh copies the texts, so OnEnter must
 * have set the model first. The helpers at the end instantiate templates through the engine's
 * Resources service and give null when that service is absent.
 */
#include "ui/popup_contents.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "ui/ui_path.h"

namespace qm::Zorvant {
namespace {

// The first six names match the label array in Awake by index, and the seventh is the button, so
// the order is fixed across both.
constexpr const char* kFields[7] = {"textSpeech", "textTitle", "textDesc1", "textDesc2",
                                    "textDesc3",  "textConfirm", "ButtonConfirm"};

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

}  // namespace

bool UIATTPopupContents::LoadFields(const Fields& fields) {
  for (int i = 0; i < 7; ++i) paths_[i] = fields.String(kFields[i]);
  return fields.ok();
}

void UIATTPopupContents::Awake() {
  Ref<Label>* labels[6] = {&textSpeech, &textTitle, &textDesc1, &textDesc2, &textDesc3, &textConfirm};
  for (int i = 0; i < 6; ++i) *labels[i] = BindPath<Label>(*this, paths_[i], kFields[i]);
  if (Button* confirm = BindPath<Button>(*this, paths_[6], kFields[6]).Get()) {
    // The button is in this panel's own tree and dies with it.
    confirm->onClick().AddListener([this] { OnConfirmClick(); });
  }
}

void UIATTPopupContents::OnRefresh() {
  // Outside OnEnter and OnExit there is no model, and the labels keep their last texts.
  if (!Model) return;
  SetText(textSpeech, Model->TextSpeech);
  SetText(textTitle, Model->TextTitle);
  SetText(textDesc1, Model->TextDesc1);
  SetText(textDesc2, Model->TextDesc2);
  SetText(textDesc3, Model->TextDesc3);
  SetText(textConfirm, Model->TextConfirm);
}

namespace Util {

GameObject* Clone(const ObjectTemplate* original) {
  if (!original) return nullptr;
  Resources* resources = Engine::Get().FindService<Resources>();
  return resources ? resources->Instantiate(*original) : nullptr;
}

GameObject* LoadInstantiate(std::string_view fullName) {
  if (fullName.empty()) return nullptr;
  Resources* resources = Engine::Get().FindService<Resources>();
  return resources ? resources->Instantiate(std::string(fullName)) : nullptr;
}

}  // namespace Util

}  // namespace qm::Zorvant
