// The steps of a building upgrade as the town's popups drive them: the
// request with its conditions and the one-builder rule, the start stamp, and
// the finish that makes a step collectable. A step is granted only once its
// time is over or its finish-now was paid, and only once.
#pragma once

#include <string_view>

#include "services/purchase_manager.h"

namespace qm {

struct BuildingData;

// An analytics record of a currency spent on the building's step: its kind's
// name and its current level.
LogRecord BuildingSpendRecord(std::string_view event, const BuildingData& building);

// The upgrade button of an upgrade-info popup. Nothing for a building whose
// next step's conditions do not hold or whose step already runs or waits to
// be collected. With the builder free the gold is paid at once; with it busy
// a shortfall toasts "Localize_Toast_1", otherwise the hire-carpenter video
// is offered and its success pays. A paid step shows "Localize_Toast_56" and
// sends "OnTavrendelBuildingUpgrade".
void RequestBuildingUpgrade(BuildingData& building);

// Stamps the start of an idle building's step and saves it; a step already
// stamped keeps its start. True when stamped now.
bool StampBuildingStep(BuildingData& building);

// Marks a running step as run out, so collecting it grants its level.
void MarkStepRunOut(BuildingData& building);

}  // namespace qm
