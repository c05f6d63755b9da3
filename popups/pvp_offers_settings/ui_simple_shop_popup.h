// The small currency shop a payment opens when the player is short: the
// shop tab's gem and gold sections in one popup. A shortage inside it only
// toasts, so it never opens itself again; each purchase is committed and
// saved, then revealed by a reward popup over it, and the popup stays.
#pragma once

#include <string_view>

#include "lobby/shop/shop_frames.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UISimpleShopPopupModel : public PopupModel {};

class UISimpleShopPopupView : public UIBasePopupView<UISimpleShopPopupModel> {
 public:
  Ref<qm::UIShopGemFrame> UIShopGemFrame;
  Ref<qm::UIShopFrame> UIShopGoldFrame;

  void OnEnter(UISimpleShopPopupModel& model) override;
  void OnExit() override;
  // Both sections drawn from the profile's menus, paying with a toast on a shortage.
  void OnRefresh() override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string gemPath_, goldPath_;
};

class UISimpleShopPopupState : public UIPopupSubState<UISimpleShopPopupModel, UISimpleShopPopupView> {
 public:
  std::string_view PopupName() const override { return "UISimpleShopPopup"; }
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
