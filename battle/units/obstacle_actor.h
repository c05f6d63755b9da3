// A destructible obstacle on the field: it stands still, blocks like any
// actor with a collider and breaks after its row's number of hits, whatever
// their strength. The battle flow places none yet; the registry can list and
// clear them.
#pragma once

#include <memory>

#include "battle/units/obstacle_actor_model.h"
#include "battle/units/obstacle_actor_view.h"

namespace qm {

class ObstacleActor : public GameActor, public IDamageable {
 public:
  static constexpr std::string_view ViewSpawnName = "ObstacleView";

  ObstacleActorModel* Model() const { return gameObject().GetComponent<ObstacleActorModel>(); }
  GameActorModel* ActorModel() const override { return Model(); }
  // Taken from the actor pool on first use while the obstacle is on the
  // field; none once it has left.
  GameActorView* ActorView() const override;

  void OnEnter(ActorData& data) override;
  // The same, keeping the record for as long as the obstacle holds it.
  void OnEnter(std::unique_ptr<ObstacleData> data);
  void OnExit() override;
  // Every affect through the gate counts as one hit.
  void OnAffectResult(AffectData& affect) override;
  void OnDamage(float atk, eDamageFlags flags) override;
  // Breaks: the effect, the registry forgets it, and it leaves the field.
  void OnDie() override;

  // One obstacle is one target per action.
  int ID() const override { return gameObject().GetInstanceID(); }
  bool OnAffect(Transform& shooter, AffectData& affect) override { return GameActor::OnAffect(shooter, affect); }

 private:
  mutable Ref<ObstacleActorView> view_;
  bool onField_ = false;
};

}  // namespace qm
