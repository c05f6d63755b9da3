/*
 * Carries an alert from its request to the pressed button's action. The state copies the request
 * into the model and gives the model a way to close the dialog; the view draws the texts and shows
 * the buttons the request names. A press goes from the bound button through the view to the model,
 * which closes the dialog first and then runs that button's callback. The close callback is kept
 * apart and runs from the model's exit.
 */
#include "ui/ui_alert_popup.h"

#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The order is fixed, as paths_ uses the same indices: 0 to 5 are labels, 6 is the image, 7 to 11
// are buttons. ButtonCancel, third in the button array, is 7 + 2 = 9. A new field must shift the
// offsets in Awake too.
constexpr const char* kFields[13] = {"TextTitle",     "TextDescription", "TextConfirm",  "TextCancel",   "TextAds",
                                     "TextPurchase",  "ImagePurchase",   "ButtonClose",  "ButtonConfirm", "ButtonCancel",
                                     "ButtonAds",     "ButtonPurchase",  ""};

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

void Run(std::function<void()> action) {
  if (action) action();
}

}  // namespace

void UIAlertPopupModel::OnEnter(AlertPopupParam param, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  Param = std::move(param);
  // With closing allowed but only Confirm in the mask, the bit test gives 0 and the flag is false;
  // adding Cancel makes it true.
  IsPossibleClose = Param.isPossibleClose &&
                    (Param.PopupButtonMask & (int(ePopupButtonType::Close) | int(ePopupButtonType::Cancel))) != 0;
}

void UIAlertPopupModel::OnExit() {
  PopupModel::OnExit();
  if (!Param.callback.onCloseCallback) return;
  std::function<void()> close = std::move(Param.callback.onCloseCallback);
  // Cleared before the call, so a second exit, even one started by the callback itself, finds
  // nothing to run. A moved-from std::function has no guaranteed state, hence the explicit null.
  Param.callback.onCloseCallback = nullptr;
  close();
}

// Moves the callback out and empties its slot, so a second take of the same button returns an
// empty function.
std::function<void()> UIAlertPopupModel::TakeAction(ePopupButtonType button) {
  std::function<void()>* slot = nullptr;
  switch (button) {
    case ePopupButtonType::Confirm: slot = &Param.callback.onConfirmCallback; break;
    case ePopupButtonType::Cancel: slot = &Param.callback.onCancelCallback; break;
    case ePopupButtonType::Ads: slot = &Param.callback.onAdsCallback; break;
    case ePopupButtonType::Purchase: slot = &Param.callback.onPurchaseCallback; break;
    default: return nullptr;
  }
  std::function<void()> action = std::move(*slot);
  *slot = nullptr;
  return action;
}

bool UIAlertPopupView::LoadFields(const Fields& fields) {
  for (int i = 0; i < 12; ++i) paths_[i] = fields.String(kFields[i]);
  return UIBasePopupView<UIAlertPopupModel>::LoadFields(fields);
}

void UIAlertPopupView::Awake() {
  UIBasePopupView<UIAlertPopupModel>::Awake();
  Ref<Label>* labels[6] = {&TextTitle, &TextDescription, &TextConfirm, &TextCancel, &TextAds, &TextPurchase};
  // Needs the paths that LoadFields stored, so the fields must be loaded before the view wakes.
  for (int i = 0; i < 6; ++i) *labels[i] = BindPath<Label>(*this, paths_[i], kFields[i]);
  ImagePurchase = BindPath<Image>(*this, paths_[6], kFields[6]);
  Ref<ButtonEx>* buttons[5] = {&ButtonClose, &ButtonConfirm, &ButtonCancel, &ButtonAds, &ButtonPurchase};
  const ePopupButtonType kinds[5] = {ePopupButtonType::Close, ePopupButtonType::Confirm, ePopupButtonType::Cancel,
                                     ePopupButtonType::Ads, ePopupButtonType::Purchase};
  for (int i = 0; i < 5; ++i) {
    *buttons[i] = BindPath<ButtonEx>(*this, paths_[7 + i], kFields[7 + i]);
    if (ButtonEx* button = buttons[i]->Get()) {
      // The button lives in this view's own tree and dies with it; a weak
      // reference would read empty once the pool hands the view out again.
      ePopupButtonType kind = kinds[i];
      button->onClick().AddListener([this, kind] { OnButtonClick(kind); });
    }
  }
}

void UIAlertPopupView::OnEnter(UIAlertPopupModel& model) {
  UIBasePopupView<UIAlertPopupModel>::OnEnter(model);
  OnRefresh();
}

// Redraws everything from the model's request, so it can be called again after the request
// changes. Labels or an image that did not bind are skipped.
void UIAlertPopupView::OnRefresh() {
  if (!Model) return;
  const AlertPopupParam& p = Model->Param;
  SetText(TextTitle, p.title);
  SetText(TextDescription, p.description);
  SetText(TextConfirm, p.yesText);
  SetText(TextCancel, p.noText);
  SetText(TextAds, p.adsText);
  SetText(TextPurchase, Format("{0}", p.price));
  if (Image* image = ImagePurchase.Get()) image->SetSprite(ResourceManager::SpriteName(p.coinType));
  SetShown(ButtonClose, p.HasButton(ePopupButtonType::Close));
  SetShown(ButtonConfirm, p.HasButton(ePopupButtonType::Confirm));
  SetShown(ButtonCancel, p.HasButton(ePopupButtonType::Cancel));
  SetShown(ButtonAds, p.HasButton(ePopupButtonType::Ads));
  SetShown(ButtonPurchase, p.HasButton(ePopupButtonType::Purchase));
}

void UIAlertPopupView::OnButtonClick(ePopupButtonType button) {
  if (Model) Model->OnButtonClick(button);
}

void UIAlertPopupModel::OnButtonClick(ePopupButtonType button) {
  // Lifts a request's refusal to close: a press ends even a dialog the back key may not close.
  IsPossibleClose = true;
  // The dialog goes itself: a global "ClosePopup" would close whatever popup
  // stands on top, or nothing under the close lock, and leave it open spent.
  if (CloseSelf) CloseSelf();
  // For Close the taken action is empty and Run skips it; its callback belongs to OnExit.
  Run(TakeAction(button));
}

void UIAlertPopupState::OnEnterModel() {
  UIPopupSubState<UIAlertPopupModel, UIAlertPopupView>::OnEnterModel();
  AlertPopupParam param;
  // Parameters of another type are ignored, and the dialog opens with a default request.
  if (IsType<AlertPopupParam>(StateParams)) param = Cast<AlertPopupParam>(StateParams)->item1;
  Model->OnEnter(std::move(param), PopupCallback());
  // Holds a plain pointer to this state, so the model must not call it once the state is gone.
  Model->CloseSelf = [this] { SelfRemove(true); };
}

void UIAlertPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIAlertPopupModel, UIAlertPopupView>::OnEvent(msg);
  if (!Model) return;
  if (msg.Msg == EventName::OnAlertOkClick) {
    UIStateManager::Send(EventName::ClosePopup);
    Run(Model->Param.callback.onConfirmCallback);
  } else if (msg.Msg == EventName::OnAlertCloseClick) {
    UIStateManager::Send(EventName::ClosePopup);
    Run(Model->Param.callback.onCancelCallback);
  }
}

}  // namespace qm
