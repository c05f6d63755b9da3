// The skin workshop's model: its building, and the skins of the current card
// filter in list order for its list cells. The workshop popup builds on this.
#pragma once

#include <vector>

#include "data/data.h"
#include "data/game_data.h"
#include "data/skin_data.h"
#include "popups/progress/ui_base_building_popup.h"

namespace qm {

class UITavrendelSkinPopupModel : public UIBaseBuildingPopupModel {
 public:
  // The skins the list shows; a null entry is a gap the cells hide.
  std::vector<SkinData*> SkinDataList;

  qm::BuildingSkinData* BuildingData() const { return Data::Game().BuildingSkinData(); }
  qm::BuildingData* BaseBuildingData() const override { return BuildingData(); }
  eContentsInfoType ContentsInfoType() const override { return eContentsInfoType::Skin; }
};

}  // namespace qm
