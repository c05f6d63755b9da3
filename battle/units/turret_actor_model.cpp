/*
 * Gives a turret its stats, action row and layer. The record takes attack speed and range from the
 * define table when built and its attack through SetAtk, and the model adopts that record at
 * entry.
 */
#include "battle/units/turret_actor_model.h"

#include "app/reference.h"
#include "battle/units/owned_record.h"
#include "data/table_action.h"
#include "data/table_data.h"

namespace qm {

TurretData::TurretData(std::string key, eTeamType teamType) : ActorData(std::move(key), teamType) {
  Ability = std::make_shared<AbilityData>();
  Ability->SetStat(eStatType::AtkSpeed, TableData::GetDefineValue("DefineValue_TERRET_ATKSPEED"), true);
  Ability->SetStat(eStatType::AtkRange, TableData::GetDefineValue("DefineValue_TERRET_ATKRANGE"), true);
}

void TurretData::SetAtk(float atk) { Ability->SetStat(eStatType::Atk, atk, false); }

const TableActionData* TurretActorModel::TableActionData_Normal() const {
  std::string key = TableData::GetDefineName("DefineName_TURRET_ACTION_KEY");
  return key.empty() ? nullptr : TableData::GetTableActionData(key);
}

int TurretActorModel::MyLayer() const { return Reference::LAYER_TERRET(); }

void TurretActorModel::OnEnter(ActorData& data) {
  // Set before the base entry runs, because GetActorData answers with this pointer. A record of
  // another type leaves it null.
  TerretData = dynamic_cast<TurretData*>(&data);
  ReleaseOtherRecord(ownedRecord, TerretData);
  GameActorModel::OnEnter(data);
  // Every turret enters facing left; the battle flow turns it after entry.
  IsFlipX = false;
}

}  // namespace qm
