// The portal's model: its health is the stat block of the arena's portal
// record, which the arena rules fill before it enters.
#pragma once

#include "battle/units/game_actor.h"
#include "battle/units/portal_data.h"

namespace qm {

class PortalActorModel : public GameActorModel {
 public:
  // The battle record's portal owns the record for the whole battle; null
  // when the entry was not a portal's.
  PortalData* portalData = nullptr;

  ActorData* GetActorData() const override { return portalData; }
  int MyLayer() const override;
  float AggroPriority() const override { return 0; }
  float Radius() const override { return 1; }
  bool IsDead() const override { return HP() <= 0; }
  // Keeps the record and takes the portal's layer.
  void OnEnter(ActorData& data) override;
};

}  // namespace qm
