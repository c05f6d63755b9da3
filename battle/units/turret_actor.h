// A castle's turret: it cannot move or be hit; its graph looks for the
// nearest unit of the highest priority inside its search box, its arm
// follows that target every step, and its attack clip's "OnAttack" fires
// the turret action at it. The castle section makes two per castle.
#pragma once

#include <memory>
#include <string>

#include "battle/units/actor_manager.h"
#include "battle/units/turret_actor_model.h"
#include "battle/units/turret_actor_view.h"

namespace qm {

class BehaviourGraph;

class TurretActor : public GameActor, public IBehaviourOwner {
 public:
  static constexpr std::string_view ViewSpawnName = "TurretView";

  TurretActor();
  ~TurretActor() override;

  // Taken from the actor pool at entry when missing; cleared at exit.
  Ref<TurretActorView> View;
  // The search box: centred on its world position, sized by its local
  // scale. The template's child "TransformArea" unless the battle flow sets one.
  Ref<Transform> TransformArea;

  TurretActorModel* Model() const { return gameObject().GetComponent<TurretActorModel>(); }
  GameActorModel* ActorModel() const override { return Model(); }
  GameActorView* ActorView() const override { return View.Get(); }

  void OnEnter(ActorData& data) override;
  // The same, keeping the record for as long as the turret holds it.
  void OnEnter(std::unique_ptr<TurretData> data);
  void OnExit() override;
  // "OnAttack" fires the turret action.
  void OnEvent(EventMessage& msg, bool isAutoRemove) override;
  // Keeps the old target when the turret has no row for `type` or no box.
  void ReflashTarget(eActionActuationType type) override;
  // At the target's position, while it lives.
  virtual void OnAttack();
  void OnStartBehaviour() override;
  void OnStopBehaviour() override;

  // {"graph": "turret"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void MakeGraph();

  std::string graphName_;
  std::unique_ptr<BehaviourGraph> graph_;
  bool entered_ = false;
};

}  // namespace qm
