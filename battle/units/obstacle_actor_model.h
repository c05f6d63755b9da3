// The obstacle's record and model: one row of the Obstacle table gives its
// number of hits and its picture; every counted hit takes one, whatever its
// strength.
#pragma once

#include <memory>
#include <string>

#include "battle/units/game_actor.h"

namespace qm {

struct TableObstacleData;

class ObstacleData final : public ActorData {
 public:
  // A fresh stat block whose Hp (and its maximum) is the row's hp.
  ObstacleData(std::string key, eTeamType teamType);

  // The row of Key, looked up at each read; null when absent.
  const qm::TableObstacleData* TableObstacleData() const;
  // Gold or Mana, half each, when a battle draw at the row's chance passes;
  // None otherwise.
  eRewardType GetRewardType() const;
};

class ObstacleActorModel : public GameActorModel {
 public:
  // The record given at entry; null when the entry was not an obstacle's.
  qm::ObstacleData* obstacleData = nullptr;
  // The record, when the caller handed it over with the entry.
  std::unique_ptr<ActorData> ownedRecord;
  const qm::TableObstacleData* tableObstacleData = nullptr;
  float HPMax = 0;

  ActorData* GetActorData() const override { return obstacleData; }
  int MyLayer() const override;
  float AttackRange() const override { return Radius(); }
  float Radius() const override { return 1; }
  float HPMAX() const override { return HPMax; }
  bool IsDead() const override { return HP() <= 0; }
  void OnEnter(ActorData& data) override;
  // One hit less; the amount only matters to the view.
  void OnDamage(float atk) override;
  virtual void OnDie() {}
};

}  // namespace qm
