// The artifact workshop's model as far as its list cells read it: the
// artifact whose upgrade runs, for the upgrade cell. The workshop popup
// itself builds on this.
#pragma once

#include "data/artifact_data.h"
#include "data/data.h"
#include "data/user_data.h"
#include "ui/ui_model.h"

namespace qm {

class UITavrendelArtifactPopupModel : public PopupModel {
 public:
  // The artifact being upgraded; null when none runs.
  ArtifactData* SlotData = nullptr;

  // Read again from the profile (after an upgrade starts or is collected).
  void RefreshSlotData() { SlotData = Data::User().GetArtifactUpgradeData(); }
};

}  // namespace qm
