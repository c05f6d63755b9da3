// The artifact workshop's model: its building, and the artifact whose
// upgrade runs, for the upgrade cell. The workshop popup builds on this.
#pragma once

#include "data/artifact_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "popups/progress/ui_base_building_popup.h"

namespace qm {

class UITavrendelArtifactPopupModel : public UIBaseBuildingPopupModel {
 public:
  // The artifact being upgraded; null when none runs.
  ArtifactData* SlotData = nullptr;

  qm::BuildingArtifactData* BuildingData() const { return Data::Game().BuildingArtifactData(); }
  qm::BuildingData* BaseBuildingData() const override { return BuildingData(); }
  eContentsInfoType ContentsInfoType() const override { return eContentsInfoType::Artifact; }

  // Read again from the profile (after an upgrade starts or is collected).
  void RefreshSlotData() { SlotData = Data::User().GetArtifactUpgradeData(); }
};

}  // namespace qm
