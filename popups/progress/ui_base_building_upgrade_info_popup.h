// The base of the town's upgrade-info popups, opened over a building popup:
// the current and the next level, and for an upgradable building the step's
// length, its gold price and the button that requests it. Each building's
// popup adds its own lines; a started step closes the popup.
#pragma once

#include <string>
#include <type_traits>

#include "data/building_data.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/event_message.h"
#include "popups/progress/town_upgrade_flow.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIBaseBuildingUpgradeInfoPopupModel : public PopupModel {
 public:
  // The profile's record of the building whose next step is shown.
  virtual BuildingData* BaseBuildingData() const = 0;
};

namespace upgrade_info {
// Text and visibility of the shared part; false when the building cannot
// take its next step now (the rest of the view says why).
struct Parts {
  Ref<Label> TextCurrentLevel, TextNextLevel;
  Ref<Transform> GoUpgrade, GoNotUpgrade;
  Ref<Label> TextTime, TextPrice;
  Ref<Image> ImageUpgradeButton;
};
bool Refresh(const BuildingData& building, const Parts& parts);
// The shared fields' paths, read from a template and bound on waking.
struct Paths {
  std::string current, next, upgrade, notUpgrade, time, price, button, notUpgradeText, upgradeButton;
  void Read(const Fields& fields);
};
// "OnTavrendelBuildingUpgrade" with any building.
bool IsStarted(const EventMessage& msg);
}  // namespace upgrade_info

template <class TModel>
class UIBaseBuildingUpgradeInfoPopupView : public UIBasePopupView<TModel> {
  static_assert(std::is_base_of_v<UIBaseBuildingUpgradeInfoPopupModel, TModel>, "the model names a building");

 public:
  Ref<Label> TextCurrentLevel, TextNextLevel;
  Ref<Transform> GoUpgrade, GoNotUpgrade;
  Ref<Label> TextTime, TextPrice;
  Ref<Image> ImageUpgradeButton;
  Ref<Label> TextNotUpgrade;
  Ref<Button> ButtonUpgrade;

  void OnEnter(TModel& model) override {
    UIBasePopupView<TModel>::OnEnter(model);
    OnRefresh();
  }
  // The shared part; a building's view adds its lines after calling it.
  void OnRefresh() override { RefreshBase(); }
  // The upgrade request of the shown building.
  void OnUpgradeClick();

  // "TextCurrentLevel", "TextNextLevel", "GoUpgrade", "GoNotUpgrade",
  // "TextTime", "TextPrice", "ImageUpgradeButton", "TextNotUpgrade",
  // "ButtonUpgrade" (paths).
  bool LoadFields(const Fields& fields) override {
    paths_.Read(fields);
    return UIBasePopupView<TModel>::LoadFields(fields);
  }

 protected:
  // True when the building can take its next step now.
  bool RefreshBase() {
    const BuildingData* b = this->Model ? this->Model->BaseBuildingData() : nullptr;
    return b && upgrade_info::Refresh(*b, {TextCurrentLevel, TextNextLevel, GoUpgrade, GoNotUpgrade, TextTime,
                                           TextPrice, ImageUpgradeButton});
  }
  void Awake() override;

 private:
  upgrade_info::Paths paths_;
};

template <class TModel, class TView>
class UIBaseBuildingUpgradeInfoPopupState : public UIPopupSubState<TModel, TView> {
 public:
  // A started step closes the popup; the building popup below shows it.
  void OnEvent(EventMessage& msg) override {
    UIPopupSubState<TModel, TView>::OnEvent(msg);
    if (upgrade_info::IsStarted(msg)) this->SelfRemove(false);
  }
};

template <class TModel>
void UIBaseBuildingUpgradeInfoPopupView<TModel>::OnUpgradeClick() {
  if (BuildingData* b = this->Model ? this->Model->BaseBuildingData() : nullptr) RequestBuildingUpgrade(*b);
}

template <class TModel>
void UIBaseBuildingUpgradeInfoPopupView<TModel>::Awake() {
  UIBasePopupView<TModel>::Awake();
  TextCurrentLevel = BindPath<Label>(*this, paths_.current, "TextCurrentLevel");
  TextNextLevel = BindPath<Label>(*this, paths_.next, "TextNextLevel");
  GoUpgrade = BindPath<Transform>(*this, paths_.upgrade, "GoUpgrade");
  GoNotUpgrade = BindPath<Transform>(*this, paths_.notUpgrade, "GoNotUpgrade");
  TextTime = BindPath<Label>(*this, paths_.time, "TextTime");
  TextPrice = BindPath<Label>(*this, paths_.price, "TextPrice");
  ImageUpgradeButton = BindPath<Image>(*this, paths_.button, "ImageUpgradeButton");
  TextNotUpgrade = BindPath<Label>(*this, paths_.notUpgradeText, "TextNotUpgrade");
  ButtonUpgrade = BindPath<Button>(*this, paths_.upgradeButton, "ButtonUpgrade");
  if (Button* button = ButtonUpgrade.Get()) button->onClick().AddListener([this] { OnUpgradeClick(); });
}

}  // namespace qm
