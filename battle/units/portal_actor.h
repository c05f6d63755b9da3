// The arena's monster portal at the top of the field: it takes damage like a
// castle with its own rates, shows the summon cool-down as a gauge, changes
// its picture as its health falls, and its destruction wins the battle.
// When and what it summons is the arena rules' business.
#pragma once

#include "battle/units/portal_actor_damage_receiver.h"
#include "battle/units/portal_actor_model.h"
#include "battle/units/portal_actor_view.h"

namespace qm {

class NavAgent2D;

class PortalActor : public GameActor, public IDamageable {
 public:
  static constexpr std::string_view ViewSpawnName = "PortalView";

  // Taken from the actor pool at entry when missing; cleared at exit.
  Ref<PortalActorView> View;

  PortalActorModel* Model() const { return gameObject().GetComponent<PortalActorModel>(); }
  NavAgent2D* AIPath() const;
  GameActorModel* ActorModel() const override { return Model(); }
  GameActorView* ActorView() const override { return View.Get(); }

  // Alive while its health lasts, whether or not its object is shown.
  bool IsAlive() const override;
  // With the battle's portal record; files itself as the battle's portal.
  void OnEnter(ActorData& data) override;
  void OnExit() override;
  void OnAffectResult(AffectData& affect) override;
  void OnDamage(float atk, eDamageFlags flags) override;
  void OnDie() override;
  // "OnUnitDie" destroys it at once, whatever its health.
  void OnEvent(EventMessage& msg, bool isAutoRemove) override;
  // One step of the drain after the play time ran out: health only; the
  // caller reads IsAlive afterwards.
  void OnDamageTimeOver(float atk);
  void OnDieTimeOver();
  // The gauge follows the arena's summon progress.
  void ReflashCool();

  int ID() const override;
  bool OnAffect(Transform& shooter, AffectData& affect) override { return GameActor::OnAffect(shooter, affect); }

 private:
  void PlayDestroy();
};

}  // namespace qm
