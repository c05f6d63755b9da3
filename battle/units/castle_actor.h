// A castle on the field: the player's at the bottom, in PvP the opponent's
// at the top. It never moves, acts or heals; it turns each accepted hit into
// damage with its own rates, reports every change to the battle's states,
// and announces its fall, which ends the battle.
#pragma once

#include <memory>

#include "battle/units/castle_actor_damage_receiver.h"
#include "battle/units/castle_actor_model.h"
#include "battle/units/castle_actor_view.h"

namespace qm {

class CastleActor : public GameActor, public IDamageable {
 public:
  // The hit zone of the hit under way; none between hits.
  Ref<CastleActorDamageReceiver> Receiver;

  CastleActorModel* Model() const { return gameObject().GetComponent<CastleActorModel>(); }
  CastleActorView* View() const { return gameObject().GetComponent<CastleActorView>(); }
  GameActorModel* ActorModel() const override { return Model(); }
  GameActorView* ActorView() const override { return View(); }

  // Enters, files itself as its team's castle and takes its team's layer.
  void OnEnter(ActorData& data) override;
  // The same, keeping the record for as long as the castle holds it.
  void OnEnter(std::unique_ptr<CastleData> data);
  void OnAffectResult(AffectData& affect) override;
  void OnDamage(float atk, eDamageFlags flags) override;
  void OnDie() override;
  // One step of the drain after the play time ran out: health only, no
  // number, no shake; the caller reads IsAlive afterwards.
  void OnDamageTimeOver(float atk);
  void OnDieTimeOver();
  void SetReceiver(CastleActorDamageReceiver* receiver) { Receiver = receiver; }

  // The castle's layer: one target per action whichever zone is hit.
  int ID() const override;
  bool OnAffect(Transform& shooter, AffectData& affect) override { return GameActor::OnAffect(shooter, affect); }

 private:
  eTeamType Team() const;
  void PlayDestroy();
};

}  // namespace qm
