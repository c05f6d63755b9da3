/*
 * Leaves the decision on a hit to the base class and shows the portal's hit effect only when the
 * hit was taken.
 */
#include "battle/units/portal_actor_damage_receiver.h"

#include "battle/units/battle_fx.h"

namespace qm {

bool PortalActorDamageReceiver::OnAffect(Transform& shooter, AffectData& affect) {
  // The hit may destroy this object, so the reference is tested before the position is read.
  Ref<PortalActorDamageReceiver> self(this);
  bool taken = GameActorDamageReceiver::OnAffect(shooter, affect);
  if (taken && self) battle::ShowEffect("Effect_HitPortal", transform().position());
  return taken;
}

}  // namespace qm
