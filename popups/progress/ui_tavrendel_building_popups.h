// The popups of the five town buildings as far as every one of them goes:
// the building's model, its upgrade section and keeper's line. Each
// building's own trade (mines, shop, workshops) builds on these classes.
#pragma once

#include <string_view>

#include "data/data.h"
#include "data/game_data.h"
#include "popups/progress/ui_base_building_popup.h"
#include "popups/progress/ui_tavrendel_artifact_popup_model.h"
#include "popups/progress/ui_tavrendel_skin_popup_model.h"

namespace qm {

class UITavrendelCastlePopupModel : public UIBaseBuildingPopupModel {
 public:
  qm::BuildingCastleData* BuildingData() const { return Data::Game().BuildingCastleData(); }
  qm::BuildingData* BaseBuildingData() const override { return BuildingData(); }
  eContentsInfoType ContentsInfoType() const override { return eContentsInfoType::Castle; }
};

class UITavrendelGemMinePopupModel : public UIBaseBuildingPopupModel {
 public:
  qm::BuildingGemMineData* BuildingData() const { return Data::Game().BuildingGemMineData(); }
  qm::BuildingData* BaseBuildingData() const override { return BuildingData(); }
  eContentsInfoType ContentsInfoType() const override { return eContentsInfoType::GemMine; }
};

class UITavrendelTrophyShopPopupModel : public UIBaseBuildingPopupModel {
 public:
  qm::BuildingTrophyShopData* BuildingData() const { return Data::Game().BuildingTrophyShopData(); }
  qm::BuildingData* BaseBuildingData() const override { return BuildingData(); }
  eContentsInfoType ContentsInfoType() const override { return eContentsInfoType::TrophyShop; }
};

// A building popup's view that draws itself once entered.
template <class TModel>
class UITavrendelBuildingPopupViewOf : public UIBaseBuildingPopupView<TModel> {
 public:
  void OnEnter(TModel& model) override {
    UIBaseBuildingPopupView<TModel>::OnEnter(model);
    this->OnRefresh();
  }
};

class UITavrendelArtifactPopupView : public UITavrendelBuildingPopupViewOf<UITavrendelArtifactPopupModel> {};
class UITavrendelSkinPopupView : public UITavrendelBuildingPopupViewOf<UITavrendelSkinPopupModel> {};
class UITavrendelTrophyShopPopupView : public UITavrendelBuildingPopupViewOf<UITavrendelTrophyShopPopupModel> {};

// "OpenTavrendelArtifactPopup" and its two siblings: no parameter beyond the PopupCallback.
// The mines' popups are in ui_tavrendel_mine_popups.h.
class UITavrendelArtifactPopupState
    : public UIBaseBuildingPopupState<UITavrendelArtifactPopupModel, UITavrendelArtifactPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelArtifactPopup"; }
};
class UITavrendelSkinPopupState
    : public UIBaseBuildingPopupState<UITavrendelSkinPopupModel, UITavrendelSkinPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelSkinPopup"; }
};
class UITavrendelTrophyShopPopupState
    : public UIBaseBuildingPopupState<UITavrendelTrophyShopPopupModel, UITavrendelTrophyShopPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelTrophyShopPopup"; }
};

}  // namespace qm
