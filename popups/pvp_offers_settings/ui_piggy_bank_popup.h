// The piggy bank: arena wins fill it with gold, and the whole content can be
// bought for real money. The popup shows the gold against the capacity (a
// full bank shines), the store's price and the buy button; a purchase grants
// the gold through the reward popup and empties the bank.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_shine.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

struct ShopPigBankData;

class UIPiggyBankPopupModel : public PopupModel {
 public:
  ShopPigBankData* ShopData = nullptr;  // the profile's bank entry; not owned

  void OnEnter(PopupCallback callback) override;
  // The bank as the profile holds it now (null without a piggy-bank row).
  ShopPigBankData* Bank();
};

class UIPiggyBankPopupView : public UIBasePopupView<UIPiggyBankPopupModel> {
 public:
  Ref<Transform> GoFull;
  Ref<Label> TextGold, TextMaxGold, TextPrice, TextDesc;
  Ref<Image> ImagePurchaseButton;
  Ref<UiShine> ShinyEffect;
  Ref<Button> ButtonPurchase;

  void OnEnter(UIPiggyBankPopupModel& model) override;
  void OnRefresh() override;
  // An empty bank toasts; else the payment, and on Success "OnShopPigBankPurchase".
  void OnPurchaseClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[9];
};

class UIPiggyBankPopupState : public UIPopupSubState<UIPiggyBankPopupModel, UIPiggyBankPopupView> {
 public:
  std::string_view PopupName() const override { return "UIPiggyBankPopup"; }
  void OnEvent(EventMessage& msg) override;

 private:
  // The bank's gold through the reward popup, then the bank emptied.
  void OnPurchased();
};

}  // namespace qm
