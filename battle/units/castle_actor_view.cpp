/*
 * Sets up the sorting layers, then the base draw order, then keeps the castle's model.
 */
#include "battle/units/castle_actor_view.h"

#include "battle/units/battle_sorting_layers.h"

namespace qm {

void CastleActorView::OnEnter(GameActorModel& model) {
  battle::InstallSortingLayers();
  GameActorView::OnEnter(model);
  Model = dynamic_cast<CastleActorModel*>(&model);
}

}  // namespace qm
