/*
 * Runs the logic behind the terms, consent and prologue popups. A button press goes from the view
 * to its model, and the model's flags keep a repeated press from acting twice for the terms and
 * the prologue. The states add what needs the popup stack: closing themselves, or asking the hub
 * to close the popup.
 */
#include "ui/start_popups.h"

#include "foundation/game_constants.h"
#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "app/sound_manager.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "ui/ui_state_manager.h"

namespace qm {

void UITermsPopupModel::Accept() {
  if (IsAccepted) return;
  if (Callback.onConfirmCallback) {
    // A copy runs, so the action may replace or clear the callback while it is executing.
    std::function<void()> confirm = Callback.onConfirmCallback;
    confirm();
  }
  // Must be set before CloseSelf, since IsPossibleClose refuses the removal until it is true.
  IsAccepted = true;
  if (CloseSelf) CloseSelf();
}

void UITermsPopupState::OnEnterModel() {
  UIPopupSubState<UITermsPopupModel, UITermsPopupView>::OnEnterModel();
  Model->CloseSelf = [this] { SelfRemove(true); };
}

void UIATTPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // The texts are looked up once per model, so reopening with the same model reuses them.
  if (!ContentsModel)
    ContentsModel = std::make_unique<Zorvant::UIATTPopupContentsModel>(
        LocalizeManager::Localize("Localize_ATT_Speech"), LocalizeManager::Localize("Localize_ATT_Title"),
        LocalizeManager::Localize("Localize_ATT_Desc_1"), LocalizeManager::Localize("Localize_ATT_Desc_2"),
        LocalizeManager::Localize("Localize_ATT_Desc_3"), LocalizeManager::Localize("Localize_ATT_Confirm"));
}

void UIATTPopupState::OnEnterModel() {
  UIPopupSubState<UIATTPopupModel, UIATTPopupView>::OnEnterModel();
  // Needs the ContentsModel that the model's OnEnter makes. The page's confirm only asks the hub
  // to close.
  Model->ContentsModel->SetPopupCallback(
      Zorvant::PopupCallback::Create().SetConfirmCallback([] { UIStateManager::Send(EventName::ClosePopup); }));
}

bool UIATTPopupView::LoadFields(const Fields& fields) {
  contentsPath_ = fields.String("Contents");
  return UIBasePopupView<UIATTPopupModel>::LoadFields(fields);
}

void UIATTPopupView::Awake() {
  UIBasePopupView<UIATTPopupModel>::Awake();
  Contents = BindPath<Zorvant::UIATTPopupContents>(*this, contentsPath_, "Contents");
}

void UIATTPopupView::OnEnter(UIATTPopupModel& model) {
  UIBasePopupView<UIATTPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIATTPopupView::OnRefresh() {
  Zorvant::UIATTPopupContents* contents = Contents.Get();
  if (!contents || !Model || !Model->ContentsModel) return;
  // The page must receive its model before refreshing, or its OnRefresh returns at once.
  contents->OnEnter(*Model->ContentsModel);
  contents->OnRefresh();
}

void UIATTPopupView::OnExit() {
  if (Zorvant::UIATTPopupContents* contents = Contents.Get()) contents->OnExit();
}

void UIProloguePopupModel::OnPageEnd() {
  if (IsSent) return;
  // Set before sending, so a second call made during the send does nothing.
  IsSent = true;
  if (SoundManager::IsValid()) SoundManager::Instance().OnBGMFadeOut(1);
  GameStateManager::Send(EventName::OnGotoScene);
}

void UIProloguePopupState::OnEnter() {
  Preferences& prefs = Engine::Get().prefs();
  // Saved before the popup opens, so a prologue left halfway still counts as seen.
  prefs.SetInt(std::string(PlayerPrefsName::PROLOGUE), 1);
  prefs.Save();
  UIPopupSubState<UIProloguePopupModel, UIProloguePopupView>::OnEnter();
}

}  // namespace qm
