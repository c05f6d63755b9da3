/*
 * Keeps a castle's health in the running battle's state, looked up by the team in its record. That
 * team reads None until a castle's record has entered, so entry has to come before the health
 * calls.
 */
#include "battle/units/castle_actor_model.h"

#include "app/reference.h"
#include "battle/units/owned_record.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"

namespace qm {
namespace {

DungeonData* Battle() { return Data::Dungeon(); }

}  // namespace

int CastleActorModel::MyLayer() const {
  return TeamType() == eTeamType::Enemy ? Reference::LAYER_ENEMY_BOSS() : Reference::LAYER_MINE_BOSS();
}

float CastleActorModel::HP() const {
  DungeonData* battle = Battle();
  return battle ? battle->GetCastleHP(TeamType()) : 0.f;
}

void CastleActorModel::SetHP(float hp) {
  if (DungeonData* battle = Battle()) battle->SetCastleHP(TeamType(), hp);
}

float CastleActorModel::HPMAX() const {
  DungeonData* battle = Battle();
  return battle ? battle->GetCastleHPMax(TeamType()) : 0.f;
}

void CastleActorModel::OnEnter(ActorData& data) {
  GameActorModel::OnEnter(data);
  // A record of another type leaves this null.
  castleData = dynamic_cast<CastleData*>(&data);
  ReleaseOtherRecord(ownedRecord, castleData);
}

}  // namespace qm
