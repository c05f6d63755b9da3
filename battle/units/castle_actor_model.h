// The castle's record and model: a castle's health is not its own but the
// running battle's, one value per team, so the rules, the stars and the
// castle AI read the same number the hits change.
#pragma once

#include <memory>

#include "battle/units/game_actor.h"

namespace qm {

// No stats of its own; made with the key "Castle" and the castle's team.
class CastleData final : public ActorData {
 public:
  explicit CastleData(eTeamType teamType) : ActorData("Castle", teamType) {}
};

class CastleActorModel : public GameActorModel {
 public:
  // The record given at entry; null when the entry was not a castle's.
  CastleData* castleData = nullptr;
  // The record, when the caller handed it over with the entry.
  std::unique_ptr<ActorData> ownedRecord;

  ActorData* GetActorData() const override { return castleData; }
  // "EnemyBoss" for the opponent's castle, "MineBoss" for any other.
  int MyLayer() const override;
  float AggroPriority() const override { return 0; }
  float Radius() const override { return 2; }
  // In the running battle's state; 0 outside a battle.
  float HP() const override;
  void SetHP(float hp) override;
  float HPMAX() const override;
  bool IsDead() const override { return HP() <= 0; }
  void OnEnter(ActorData& data) override;
};

}  // namespace qm
