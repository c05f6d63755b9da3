// A hit zone of a castle: hits arrive through it, and the damage number of
// the hit shows where the zone stands.
#pragma once

#include "battle/units/game_actor.h"

namespace qm {

class CastleActorDamageReceiver : public GameActorDamageReceiver {
 public:
  // The last number this zone showed.
  float shownDamage = 0;

  // True when the castle took the affect; the castle forgets the zone after
  // the hit either way, so a refused hit leaves no zone for the next number.
  bool OnAffect(Transform& shooter, AffectData& affect) override;
  // Shows the damage number "Effect_Damage" at the zone.
  void OnReceiverDamage(float atk);
};

}  // namespace qm
