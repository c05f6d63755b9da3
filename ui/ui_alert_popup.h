// The alert dialog: a title, a text and up to five buttons (close, confirm,
// cancel, watch an ad, purchase), each with its caller's action, opened by
// "OpenAlertPopup" with an AlertPopupParam. A button removes the dialog
// itself (also under a tutorial's close lock: spent buttons must not stay),
// so its close action runs, then runs the button's own action once. The back
// key closes it only when the request allows it and it offers a close or a
// cancel button.
#pragma once

#include <functional>
#include <string>

#include "app/alert_popup_param.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/zv_button.h"

namespace qm {

class UIAlertPopupModel : public PopupModel {
 public:
  AlertPopupParam Param;
  // Whether the dialog may close now (the back key asks this).
  bool IsPossibleClose = true;
  // Closes the dialog itself; set by its state.
  std::function<void()> CloseSelf;

  using PopupModel::OnEnter;
  void OnEnter(AlertPopupParam param, PopupCallback callback);
  void OnExit() override;
  // The button's own action, taken out of the request (empty for Close).
  std::function<void()> TakeAction(ePopupButtonType button);
  // A press of one of the dialog's buttons: the dialog may close and closes
  // itself, then the button's action runs once.
  void OnButtonClick(ePopupButtonType button);
};

class UIAlertPopupView : public UIBasePopupView<UIAlertPopupModel> {
 public:
  Ref<Label> TextTitle, TextDescription, TextConfirm, TextCancel, TextAds, TextPurchase;
  Ref<Image> ImagePurchase;
  Ref<ButtonEx> ButtonClose, ButtonConfirm, ButtonCancel, ButtonAds, ButtonPurchase;

  void OnEnter(UIAlertPopupModel& model) override;
  void OnRefresh() override;
  void OnConfirmClick() { OnButtonClick(ePopupButtonType::Confirm); }
  void OnCancelClick() { OnButtonClick(ePopupButtonType::Cancel); }
  void OnAdsClick() { OnButtonClick(ePopupButtonType::Ads); }
  void OnPurchaseClick() { OnButtonClick(ePopupButtonType::Purchase); }
  // The close button: the dialog goes, only its close action runs.
  void OnCloseClick() { OnButtonClick(ePopupButtonType::Close); }

  // Each label, image and button by its field name, as a path from the view.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void OnButtonClick(ePopupButtonType button);
  std::string paths_[13];
};

class UIAlertPopupState : public UIPopupSubState<UIAlertPopupModel, UIAlertPopupView> {
 public:
  std::string popupName = "UIAlertPopup";
  std::string_view PopupName() const override { return popupName; }
  bool IsPossibleClose() override { return Model ? Model->IsPossibleClose : IsCanClose; }
  void OnEvent(EventMessage& msg) override;
  void OnEnterModel() override;
};

}  // namespace qm
