// The town's small building popups. The build popup pays the first
// construction of a building and starts it; the upgrade effect popup
// celebrates a finished step and grants it as it opens (only a stamped step
// whose time is over, so a second opening shows without granting); the
// unlock-building popup is a bare notice.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_building.h"

namespace qm {

struct BuildingData;

class UITavrendelBuildPopupModel : public PopupModel {
 public:
  qm::BuildingData* BuildingData = nullptr;
};

class UITavrendelBuildPopupView : public UIBasePopupView<UITavrendelBuildPopupModel> {
 public:
  Ref<UIBuilding> Building;
  Ref<Label> TextDesc, TextPrice;
  Ref<Image> ImageBuyButton;
  Ref<Button> ButtonBuild;

  void OnEnter(UITavrendelBuildPopupModel& model) override;
  void OnEnterComplete() override;
  // A building without its rows draws blank (logged once).
  void OnRefresh() override;
  // Pays the first step's gold; a paid step is started by the state.
  void OnBuildClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[5];
};

// "OpenTavrendelBuildPopup": (BuildingData*).
class UITavrendelBuildPopupState : public UIPopupSubState<UITavrendelBuildPopupModel, UITavrendelBuildPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelBuildPopup"; }
  void OnEnterModel() override;
  // "OnTavrendelBuildingUpgrade": stamps the start of an idle building's step and closes.
  void OnEvent(EventMessage& msg) override;
};

class UITavrendelBuildingUpgradeEffectPopupModel : public PopupModel {
 public:
  qm::BuildingData* BuildingData = nullptr;
  // Whether this opening granted the step (a later opening only shows it).
  bool granted = false;

  using PopupModel::OnEnter;
  // Stores the building and grants its step when one has run out.
  void OnEnter(qm::BuildingData* building, PopupCallback callback);
};

class UITavrendelBuildingUpgradeEffectPopupView : public UIBasePopupView<UITavrendelBuildingUpgradeEffectPopupModel> {
 public:
  static constexpr float kFastOpenScale = 10;

  Ref<UIBuilding> Building;
  Ref<Label> TextLevel, TextBeforeLevel;
  Ref<Button> ButtonFrame;

  void OnEnter(UITavrendelBuildingUpgradeEffectPopupModel& model) override;
  void OnRefresh() override;
  // During the opening it speeds the animation up; afterwards it closes.
  void OnFrameClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[4];
};

// "OpenTavrendelBuildingUpgradeEffectPopup": (BuildingData*) or (BuildingData*, PopupCallback).
class UITavrendelBuildingUpgradeEffectPopupState
    : public UIPopupSubState<UITavrendelBuildingUpgradeEffectPopupModel, UITavrendelBuildingUpgradeEffectPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelBuildingUpgradeEffectPopup"; }
  void OnEnterModel() override;
};

class UITavrendelUnlockBuildingModel : public PopupModel {};

class UITavrendelUnlockBuildingView : public UIBasePopupView<UITavrendelUnlockBuildingModel> {
 public:
  void OnRefresh() override {}
};

class UITavrendelUnlockBuildingState : public UIPopupSubState<UITavrendelUnlockBuildingModel, UITavrendelUnlockBuildingView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelUnlockBuilding"; }
};

}  // namespace qm
