// A town building's face: the picture of its current level and its name.
// Reward cards show a building reward with it.
#pragma once

#include "ui/widgets/widget.h"

namespace qm {

struct BuildingData;

class UIBuilding : public UIWidget {
 public:
  Slot<qm::Image> ImageIcon;
  Slot<Label> TextName;

  void OnEnter(const BuildingData& buildingData);

  // "ImageIcon", "TextName" (paths).
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
