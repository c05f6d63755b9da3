// A hit zone of the portal: it hands hits on and marks the ones taken.
#pragma once

#include "battle/units/game_actor.h"

namespace qm {

class PortalActorDamageReceiver : public GameActorDamageReceiver {
 public:
  bool OnAffect(Transform& shooter, AffectData& affect) override;
};

}  // namespace qm
