// The popups of the five town buildings as far as every one of them goes:
// the building's model, its upgrade section and keeper's line, and its
// upgrade-info popup opened as a child. Each building's own trade (mines,
// shop, workshops) builds on these classes.
#pragma once

#include <string_view>

#include "data/data.h"
#include "data/game_data.h"
#include "popups/progress/ui_base_building_popup.h"
#include "popups/progress/ui_tavrendel_skin_popup.h"
#include "popups/progress/ui_tavrendel_upgrade_info_popups.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "ui/ui_state_manager.h"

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


// A building popup's state that opens its building's upgrade-info popup as
// its own child: the frame's "OpenTavrendelUpgradeInfoPopup" for this
// building becomes `UpgradeInfoMessage()`, which this state answers.
template <class TModel, class TView, class TInfoState>
class UITavrendelBuildingPopupStateOf : public UIBaseBuildingPopupState<TModel, TView> {
 public:
  virtual std::string_view UpgradeInfoMessage() const = 0;

  void OnEvent(EventMessage& msg) override {
    UIBaseBuildingPopupState<TModel, TView>::OnEvent(msg);
    if (!this->Model) return;
    if (msg.Msg == EventName::OpenTavrendelUpgradeInfoPopup) {
      if (IsType<BuildingData*>(msg.InParams) && Cast<BuildingData*>(msg.InParams)->item1 == this->Model->BaseBuildingData())
        UIStateManager::Send(UpgradeInfoMessage());
    } else if (msg.Msg == UpgradeInfoMessage()) {
      this->template AddSinglePopup<TInfoState>();
    }
  }
};

// Each building's popup state derives from this: the mines' in
// ui_tavrendel_mine_popups.h, the trophy shop's in
// ui_tavrendel_trophy_shop_popups.h, the workshops' in
// ui_tavrendel_artifact_popup.h and ui_tavrendel_skin_popup.h.

}  // namespace qm
