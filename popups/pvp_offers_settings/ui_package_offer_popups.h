// Two popups that sell one shop package outside the shop tab, in the shop's
// own package element: the personal offer the lobby pushes after a battle
// (with a line of the king's advice, closable only after a moment) and the
// growth-booster package a booster button opens. A purchase commits every
// gift and the purchase count in one save before the first reveal, then the
// popup leaves while the reward popups reveal the gifts one after another.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/animation_player.h"
#include "lobby/shop/shop_elements.h"
#include "ui/ui_delayed_close.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

struct ShopGrowthBoosterPackageData;
struct ShopPersonalPackageData;

class UIPersonalPackagePromoPopupModel : public PopupModel {
 public:
  ShopPersonalPackageData* PersonalShopData = nullptr;  // the profile's offer; not owned
  bool IsPossibleClose = false;
  std::vector<std::string> DescKeyList;
};

class UIPersonalPackagePromoPopupView : public UIBasePopupView<UIPersonalPackagePromoPopupModel> {
 public:
  static constexpr std::string_view KeyPromoCloseAnim = "KeyPromoCloseAnim";
  // Seconds of game time before the offer may be closed.
  static constexpr float kCloseDelay = 2.f;

  Ref<Label> TextDesc;
  Ref<UIShopElementPackage> Element;
  Ref<AnimationPlayer> AnimationClose;

  void OnEnter(UIPersonalPackagePromoPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Buy();
  std::string descPath_, elementPath_, closePath_;
  DelayedCloseControl closeDelay_;
};

class UIPersonalPackagePromoPopupState
    : public UIPopupSubState<UIPersonalPackagePromoPopupModel, UIPersonalPackagePromoPopupView> {
 public:
  std::string_view PopupName() const override { return "UIPersonalPackagePromoPopup"; }
  // (ShopPersonalPackageData*) or (ShopPersonalPackageData*, PopupCallback).
  void OnEnterModel() override;
  void OnEnter() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
  void OnEvent(EventMessage& msg) override;
};

class UIBoostPackagePopupModel : public PopupModel {
 public:
  ShopGrowthBoosterPackageData* ShopData = nullptr;  // the package of the asked booster; not owned
};

class UIBoostPackagePopupView : public UIBasePopupView<UIBoostPackagePopupModel> {
 public:
  Ref<UIShopElementPackage> Element;

  void OnEnter(UIBoostPackagePopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Buy();
  std::string elementPath_;
};

class UIBoostPackagePopupState : public UIPopupSubState<UIBoostPackagePopupModel, UIBoostPackagePopupView> {
 public:
  std::string_view PopupName() const override { return "UIBoostPackagePopup"; }
  // (eRewardType, PopupCallback); another shape keeps the package shown before.
  void OnEnterModel() override;
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
