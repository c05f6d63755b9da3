// The turret's record and model: attack speed and range are tuning
// constants, the attack comes from the side it guards, and every attack it
// makes is the one action row the define name "DefineName_TURRET_ACTION_KEY"
// names.
#pragma once

#include <memory>
#include <string>

#include "battle/units/game_actor.h"

namespace qm {

class TurretData final : public ActorData {
 public:
  // A fresh stat block with AtkSpeed "DefineValue_TERRET_ATKSPEED" and
  // AtkRange "DefineValue_TERRET_ATKRANGE".
  TurretData(std::string key, eTeamType teamType);
  void SetAtk(float atk);
};

class TurretActorModel : public GameActorModel {
 public:
  // The record given at entry; null when the entry was not a turret's.
  TurretData* TerretData = nullptr;
  // The record, when the caller handed it over with the entry.
  std::unique_ptr<ActorData> ownedRecord;

  ActorData* GetActorData() const override { return TerretData; }
  // Looked up at each read; null when the define name is empty.
  const TableActionData* TableActionData_Normal() const override;
  int MyLayer() const override;
  float AttackSpeed() const { return Stat(eStatType::AtkSpeed); }
  void OnEnter(ActorData& data) override;
};

}  // namespace qm
