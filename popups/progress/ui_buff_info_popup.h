// The buff information popup: one buff of the trophy shop, its bonus, and
// buying it (when not owned) or raising it one level, both paid in buff
// coins by a tuned cost formula. The buy is granted by the reward popup.
#pragma once

#include <string>

#include "data/buff_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/progress/collection_popup_parts.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/widget.h"

namespace qm {

class UIBuffInfoPopupModel : public PopupModel {
 public:
  qm::BuffData* BuffData = nullptr;  // the profile's record
  collection::PaymentHandle payment = std::make_shared<collection::Payment>();

  using PopupModel::OnEnter;
  void OnEnter(qm::BuffData* buffData);
};

class UIBuffInfoPopupView : public UIWidgetOf<UIBasePopupView<UIBuffInfoPopupModel>> {
 public:
  Slot<Label> TextName;
  Slot<Image> ImageBuff;
  Slot<Label> TextLevel, TextAbilityDesc;
  Slot<GameObject> GoAvailableFrame;
  Slot<Label> TextUpgradeValuePer, TextUpgradeCost;
  Slot<Image> ImageUpgradeButton;
  Slot<GameObject> GoNotAvailableFrame;
  Slot<Label> TextBuyCost;
  Slot<Image> ImageBuyButton;
  Slot<GameObject> GoMaxFrame;
  Slot<Label> TextMaxLevel;
  Slot<GameObject> GoBuffCoin;
  Slot<Label> TextBuffCoin;
  // The controls the template binds to the handlers.
  Slot<Button> ButtonBuy, ButtonUpgrade, ButtonClose;

  void OnEnter(UIBuffInfoPopupModel& model) override;
  void OnRefresh() override;
  void OnBuffBuyClick();
  void OnBuffUpgradeClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenBuffInfoPopup": EventParam<BuffData*>.
class UIBuffInfoPopupState : public UIPopupSubState<UIBuffInfoPopupModel, UIBuffInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UIBuffInfoPopup"; }
  void OnEnterModel() override;
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
