// The battlefield's sorting layers, back to front: the ground, bases, units of
// the opposing side waiting on their castle, launched units, own waiting
// units, projectiles, effects, and the bars and numbers over everything.
#pragma once

namespace qm::battle {

// Puts the battle's layers into the renderers' list once (the list keeps any
// layer it already had that is not the battle's, behind them).
void InstallSortingLayers();

}  // namespace qm::battle
