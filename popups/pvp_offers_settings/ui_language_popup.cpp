/*
 * Shows one button per language and switches the game when another one is tapped. A frame sends
 * its language number as a message, and the state makes the change and has the view redraw its
 * frames. No frame stores whether it is selected: each compares its number with LocalizeManager's
 * current language, so a redraw must follow the change.
 */
#include "popups/pvp_offers_settings/ui_language_popup.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "engine/ui/button.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "services/service_ui.h"
#include "ui/ui_state_manager.h"

namespace qm {

bool UILanguageFrame::LoadFields(const Fields& fields) {
  // The present value is passed as the fallback, so a field that is not given keeps its default.
  systemLanguage = fields.Int("systemLanguage", systemLanguage);
  localKey = fields.String("localKey", localKey);
  fields_.Read(fields, {"ImageButton", "TextVersion"});
  return fields.ok();
}

void UILanguageFrame::Awake() {
  ImageButton = fields_.Bind<Image>(*this, "ImageButton");
  // Without a path the button's own background.
  if (!ImageButton) ImageButton = Ref<Image>(gameObject().GetComponent<Image>());
  TextVersion = fields_.Bind<Label>(*this, "TextVersion");
  if (Button* button = gameObject().GetComponent<Button>()) button->onClick().AddListener([this] { OnClick(); });
}

void UILanguageFrame::OnRenewal() {
  // Worked out on each call, so calling OnRenewal on all frames after a switch moves the green
  // button from the old language to the new one.
  const bool current = systemLanguage == LocalizeManager::Instance().systemLanguage;
  if (Image* image = ImageButton.Get())
    image->SetSprite(ResourceManager::GetSprite(current ? eButtonSprite::Green : eButtonSprite::Wood));
  if (Label* text = TextVersion.Get()) {
    text->SetText("");
    text->SetText(LocalizeManager::Localize(localKey));
  }
}

void UILanguageFrame::OnClick() {
  // A tap on the current language sends nothing.
  if (systemLanguage == LocalizeManager::Instance().systemLanguage) return;
  UIStateManager::Send(EventName::OnLanguageClick, systemLanguage);
}

bool UILanguagePopupView::LoadFields(const Fields& fields) {
  fields_.ReadList(fields, "LanguageFrames");
  return UIBasePopupView<UILanguagePopupModel>::LoadFields(fields);
}

void UILanguagePopupView::Awake() {
  UIBasePopupView<UILanguagePopupModel>::Awake();
  LanguageFrames = fields_.BindList<UILanguageFrame>(*this, "LanguageFrames");
}

void UILanguagePopupView::OnEnter(UILanguagePopupModel& model) {
  UIBasePopupView<UILanguagePopupModel>::OnEnter(model);
  OnRefresh();
}

void UILanguagePopupView::OnRefresh() {
  for (const Ref<UILanguageFrame>& frame : LanguageFrames)
    if (UILanguageFrame* f = frame.Get()) f->OnRenewal();
}

void UILanguagePopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UILanguagePopupModel, UILanguagePopupView>::OnEvent(msg);
  // The parameter's type is checked before the cast, as the number is read straight from it.
  if (msg.Msg != EventName::OnLanguageClick || !IsType<int>(msg.InParams)) return;
  const int language = Cast<int>(msg.InParams)->item1;
  // Repeated here for messages that did not come through a frame's click; otherwise fonts would be
  // cleared and screens redrawn for no change.
  if (language == LocalizeManager::Instance().systemLanguage) return;
  // Cleared before the language changes, so that the redraws that follow do not start from the old
  // font data.
  if (ResourceManager* resources = ResourceManager::Instance()) resources->ClearFontAssetData();
  LocalizeManager::Instance().ChangeLanguage(language);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
  UIStateManager::Send(EventName::OnLanguageChange);
  // Has to follow ChangeLanguage, because the frames pick their colour from the current language.
  if (UILanguagePopupView* view = View()) view->OnRefresh();
  ServiceUI::HideLoading();
}

}  // namespace qm
