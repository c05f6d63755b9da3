/*
 * Supplies the PvP level row, user level and artifact copy shared by both PvP sides. OnIniticalize
 * drops an earlier artifact, so SetArtifact has to come after it.
 */
#include "battle/flow/player_pvp_user_data.h"

#include "data/game_data.h"
#include "data/table_data.h"
#include "engine/core/log.h"

namespace qm {

void PlayerPvPUserData::SetArtifact(const ArtifactData& artifact) {
  artifactData = artifact.Clone();
  // The copy is marked as owned, whatever the source says.
  artifactData->isExist = true;
}

void PlayerPvPUserData::OnIniticalize() {
  tableLevelData = TableData::GetTablePvPLevelData(game_.User().pvpTrophy);
  if (!tableLevelData) Log::WarnOnce("PlayerPvPUserData.level", "PlayerPvPUserData: the PvPLevel table has no rows");
  artifactData.reset();
}

void PlayerPvPUserData::UpdateUser() { level = game_.User().level; }

}  // namespace qm
