// The PvP ticket shop: the entries of the saved ticket menu, each with its
// icon, amount and price (gems, a store product or a rewarded video), paid
// through the payment step and granted through the reward popup. An entry
// whose daily limit is used up shows its done cover and the time to
// midnight instead of its price; the limit holds for every price type.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_price.h"
#include "ui/widgets/widget.h"

namespace qm {

struct ShopPvPTicketData;

class UIPvPTicketGoodsFrame : public UIWidget {
 public:
  ShopPvPTicketData* ShopData = nullptr;  // the profile's entry; not owned
  Slot<qm::Image> ImageIcon;
  Slot<Label> TextAmount;
  Slot<UIPrice> Price;
  Slot<GameObject> GoAdsDone;
  Slot<Label> TextAdsTime;

  void OnEnter(ShopPvPTicketData* entry);
  void OnRefresh();
  // The limit's face: the price while it can be bought, else the cover and its countdown.
  void OnReflashAds();
  void OnExit();
  void OnBuyClick();

  // "ImageIcon", "TextAmount", "UIPrice", "GoAdsDone", "TextAdsTime" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override { OnExit(); }

 private:
  std::string timerKey_;  // the countdown this frame runs, if any
};

class UIPvPTicketShopPopupModel : public PopupModel {
 public:
  // Whether a video entry of the menu can still be watched today.
  bool IsAds() const;
};

class UIPvPTicketShopPopupView : public UIBasePopupView<UIPvPTicketShopPopupModel> {
 public:
  std::vector<Ref<UIPvPTicketGoodsFrame>> TicketFrames;

  void OnEnter(UIPvPTicketShopPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  PvPViewFields fields_;
};

class UIPvPTicketShopPopupState : public UIPopupSubState<UIPvPTicketShopPopupModel, UIPvPTicketShopPopupView> {
 public:
  std::string_view PopupName() const override { return "UIPvPTicketShopPopup"; }
  void OnEnter() override;
  void OnEvent(EventMessage& msg) override;

 private:
  // A paid entry: counted, its tickets granted through the reward popup.
  void OnBought(ShopPvPTicketData& entry);
};

}  // namespace qm
