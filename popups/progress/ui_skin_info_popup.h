// The skin information popup: one skin of a character card and, by its
// state, the lock reason, the limited-edition mark, its price (gold, gems,
// real money or a rewarded video), equipping it, or raising it with skin
// scrolls up to the workshop's cap. The buy is granted by the reward popup;
// an upgrade raises the level here and opens the skin level-up popup.
#pragma once

#include <string>

#include "data/skin_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/progress/collection_popup_parts.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_price.h"
#include "ui/widgets/widget.h"

namespace qm {

class UISkinInfoPopupModel : public PopupModel {
 public:
  qm::SkinData* SkinData = nullptr;  // the profile's record
  collection::PaymentHandle payment = std::make_shared<collection::Payment>();

  using PopupModel::OnEnter;
  void OnEnter(qm::SkinData* skinData);
};

// What the popup offers for a skin in its present state.
enum class eSkinOffer { Blank, CardLocked, WorkshopLocked, Limited, Buy, Upgrade, Max };
eSkinOffer SkinOffer(const SkinData& skin);

class UISkinInfoPopupView : public UIWidgetOf<UIBasePopupView<UISkinInfoPopupModel>> {
 public:
  Slot<Label> TextName;
  Slot<Image> ImageSkin;
  Slot<Label> TextLevel;
  Slot<GameObject> GoEquip, GoUnEquip, GoLock;
  Slot<Label> TextAbilityDesc;
  Slot<GameObject> GoAvailableFrame;
  Slot<Label> TextUpgradeValuePer, TextUpgradeReward, TextUpgradeCost;
  Slot<Image> ImageUpgradeButton;
  Slot<GameObject> GoNotAvailableFrame;
  Slot<qm::UIPrice> UIPrice;
  Slot<GameObject> GoBuildLockFrame;
  Slot<Label> TextBuildLock;
  Slot<GameObject> GoMaxFrame;
  Slot<Label> TextMaxLevel;
  Slot<GameObject> GoSkinScroll;
  Slot<Label> TextSkinScroll;
  Slot<GameObject> GoSkinLimited;
  // The controls the template binds to the handlers.
  Slot<Button> ButtonEquip, ButtonUnEquip, ButtonScrollInfo, ButtonBuy, ButtonUpgrade, ButtonGoToShop, ButtonClose;

  void OnEnter(UISkinInfoPopupModel& model) override;
  void OnRefresh() override;
  void OnEquipClick();
  void OnUnEquipClick();
  void OnScrollInfoClick();
  void OnSkinBuyClick();
  void OnSkinUpgradeClick();
  void OnGoToShopClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenSkinInfoPopup": EventParam<SkinData*>.
class UISkinInfoPopupState : public UIPopupSubState<UISkinInfoPopupModel, UISkinInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UISkinInfoPopup"; }
  void OnEnterModel() override;
  // Then the rewarded video's impression, where the skin is offered for one.
  void OnEnter() override;
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
