// The keyed countdown of a building's running step, shared by the town tab's
// widgets and the building popups: each side joins with its own actions and
// leaves with only those, so neither clears or freezes the other's.
#pragma once

#include "app/timer.h"

namespace qm {

struct BuildingData;

// Joins the countdown named after the building's key with `tick` and `done`;
// when none runs it is armed from the step's stamp to its end, refreshing
// after every `refreshFrames` frames, and started (which ticks at once).
// True when it was armed just now.
bool JoinBuildingTimer(const BuildingData& building, int refreshFrames, TimerEvent tick, TimerCallback done);
// Takes the two actions off the building's countdown; the countdown runs on.
void LeaveBuildingTimer(const BuildingData& building, const TimerEvent& tick, const TimerCallback& done);

}  // namespace qm
