#include "battle/units/castle_actor_damage_receiver.h"

#include "battle/units/base_hit.h"
#include "battle/units/battle_fx.h"
#include "battle/units/castle_actor.h"

namespace qm {

bool CastleActorDamageReceiver::OnAffect(Transform& shooter, AffectData& affect) {
  Ref<CastleActor> castle(dynamic_cast<CastleActor*>(Owner.Get()));
  if (castle) castle->SetReceiver(this);
  Ref<CastleActorDamageReceiver> self(this);
  bool taken = GameActorDamageReceiver::OnAffect(shooter, affect);
  // A hit the castle did not turn into damage must not leave this zone
  // recorded for a later hit that came some other way.
  if (castle) castle->SetReceiver(nullptr);
  if (taken && self) battle::ShowEffect("Effect_HitBase", transform().position());
  return taken;
}

void CastleActorDamageReceiver::OnReceiverDamage(float atk) {
  shownDamage = atk;
  battle::ShowDamageNumber(atk, transform().position());
}

}  // namespace qm
