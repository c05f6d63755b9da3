/*
 * Binds the arena's portal record to the model on entry and puts the object on the enemy boss
 * layer.
 */
#include "battle/units/portal_actor_model.h"

#include "app/reference.h"

namespace qm {

int PortalActorModel::MyLayer() const { return Reference::LAYER_ENEMY_BOSS(); }

void PortalActorModel::OnEnter(ActorData& data) {
  portalData = dynamic_cast<PortalData*>(&data);
  GameActorModel::OnEnter(data);
  gameObject().SetLayer(MyLayer());
}

}  // namespace qm
