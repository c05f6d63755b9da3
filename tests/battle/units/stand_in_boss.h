// A base for the tests' fallbacks: an actor on a boss layer with a health
// and a body, standing in for the castles and the portal that come with the
// field's bases.
#pragma once

#include <memory>
#include <string>

#include "battle/units/game_actor.h"
#include "engine/core/engine.h"

namespace qm::testing {

class StandInBossModel : public GameActorModel {
 public:
  ActorData* GetActorData() const override { return record.get(); }
  int MyLayer() const override { return layer; }
  std::unique_ptr<ActorData> record;
  int layer = 0;
};

class StandInBoss : public GameActor, public IDamageable {
 public:
  GameActorModel* ActorModel() const override { return gameObject().GetComponent<StandInBossModel>(); }
  GameActorView* ActorView() const override { return nullptr; }
  int ID() const override { return gameObject().GetInstanceID(); }
  bool OnAffect(Transform& shooter, AffectData& affect) override { return GameActor::OnAffect(shooter, affect); }
};

// A boss with `hp` on `layerName` at `at`, its body a box of `size`.
StandInBoss& MakeStandInBoss(Engine& engine, const std::string& layerName, Vector2 at, Vector2 size, float hp);

}  // namespace qm::testing
