#include "battle/units/castle_actor_view.h"

namespace qm {

void CastleActorView::OnEnter(GameActorModel& model) {
  GameActorView::OnEnter(model);
  Model = dynamic_cast<CastleActorModel*>(&model);
}

}  // namespace qm
