/*
 * Fills the player's side of a PvP battle from the profile. Cards, skins and deck are pointed at,
 * not copied, so a change to them shows here at once, while name, emblem, trophies and castle
 * figures are copied on UpdateUser.
 */
#include "battle/flow/pvp_mine_user_data.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"

namespace qm {

// Build runs here rather than in the base constructor, where virtual calls would not yet reach
// these overrides.
PvPMineUserData::PvPMineUserData(GameData& game) : PlayerPvPUserData(game) { Build(); }

void PvPMineUserData::SetArtifact(const ArtifactData& artifact) {
  PlayerPvPUserData::SetArtifact(artifact);
  const ArtifactData* owned = game_.GetArtifactData(artifact.Key);
  artifactData->level = owned && owned->isExist ? std::max(kMinArtifactLevel, owned->level) : kMinArtifactLevel;
}

void PvPMineUserData::UpdateUser() {
  PlayerPvPUserData::UpdateUser();
  const UserData& user = game_.User();
  teamType = eTeamType::Mine;
  emblemkey = user.emblemKey;
  nickName = user.nickName;
  pvpTrophy = user.pvpTrophy;
  castleHP = tableLevelData ? TruncToInt(tableLevelData->castle_hp) : 0;
  turretAtk = tableLevelData ? TruncToInt(tableLevelData->turret_atk) : 0;
}

void PvPMineUserData::UpdateCard() { cardDataList = &game_.User().cardDataList; }

// The pool applies its daily refresh on this read.
void PvPMineUserData::UpdateDeck() { deckData = &game_.PvPDeck(); }

void PvPMineUserData::UpdateSkin() { skinDataList = &game_.User().skinDataList; }

}  // namespace qm
