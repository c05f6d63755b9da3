// The artifact workshop's model: its building, the rows of its artifact list
// (three artifacts a row, one row per three artifacts of the tables) and the
// artifact whose upgrade runs, for the upgrade cell.
#pragma once

#include <vector>

#include "data/artifact_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "popups/progress/ui_base_building_popup.h"

namespace qm {

class UITavrendelArtifactPopupModel : public UIBaseBuildingPopupModel {
 public:
  static constexpr int kArtifactsPerRow = 3;

  // A row the list shows; only inventory rows get a cell.
  struct CellData {
    virtual ~CellData() = default;
  };
  // A row of artifacts: the row number in the profile's artifact order.
  struct CellInvenData : CellData {
    explicit CellInvenData(int row) : index(row) {}
    int index = 0;
  };

  // Made once in the model's life: the tables do not change while it lives.
  std::vector<CellInvenData> InvenDataList;
  // The rows shown, in order (the inventory rows); not owned.
  std::vector<const CellData*> CellDataList;
  // The artifact being upgraded; null when none runs.
  ArtifactData* SlotData = nullptr;

  qm::BuildingArtifactData* BuildingData() const { return Data::Game().BuildingArtifactData(); }
  qm::BuildingData* BaseBuildingData() const override { return BuildingData(); }
  eContentsInfoType ContentsInfoType() const override { return eContentsInfoType::Artifact; }

  // Sorts the player's artifacts, makes the rows once and reads the running upgrade.
  void OnEnter(PopupCallback callback) override {
    PopupModel::OnEnter(std::move(callback));
    Data::Game().SortArtifactInven();
    if (InvenDataList.empty()) {
      const int artifacts = int(Data::Game().ArtifactDic.size());
      for (int row = 0; row * kArtifactsPerRow < artifacts; ++row) InvenDataList.emplace_back(row);
    }
    ReflashSlotData();
    ReflashCellData();
  }

  // Read again from the profile (after an upgrade starts or is collected).
  void ReflashSlotData() { SlotData = Data::User().GetArtifactUpgradeData(); }
  void ReflashCellData() {
    CellDataList.clear();
    for (const CellInvenData& row : InvenDataList) CellDataList.push_back(&row);
  }
};

}  // namespace qm
