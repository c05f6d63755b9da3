// The castle's view: it only keeps the model. The castle's picture by its
// damage state is the battle display's to set.
#pragma once

#include "battle/units/castle_actor_model.h"
#include "engine/core/ref.h"

namespace qm {

class CastleActorView : public GameActorView {
 public:
  Ref<CastleActorModel> Model;

  GameActorModel* ActorModel() const override { return Model.Get(); }
  void OnEnter(GameActorModel& model) override;
};

}  // namespace qm
