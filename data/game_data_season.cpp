// GameData's season steps that the profile's first run and its migration take.
#include <algorithm>

#include "data/game_data.h"
#include "data/table_data.h"

namespace qm {

// Finds the PvP tier the trophies have reached and starts a season from it. The scan runs from the
// top down, so the first tier that is open wins, and index 0 is the fallback.
int GameData::GetCurrentPvPIndex() const {
  const auto& list = userData->pvpList;
  for (size_t i = list.size(); i-- > 0;) {
    const TablePvPTierData* row = list[i] ? list[i]->TablePvPTierData() : nullptr;
    if (row && row->open_trophy <= userData->pvpTrophy) return int(i);
  }
  return 0;
}

PvPData* GameData::GetCurrentPvPData() const { return GetPvPData(GetCurrentPvPIndex()); }

void GameData::StartSeasonPvP() {
  UserData& user = *userData;
  user.pvpSeason = user.season;
  user.pvpBattlePassData.StartSeason();
  if (const PvPData* current = GetCurrentPvPData()) {
    if (const TablePvPTierData* row = current->TablePvPTierData()) {
      // Trophies drop to the tier's opening value: with tiers opening at 0, 100 and 200, a player
      // on 250 restarts at 200. The season best is then copied from the lowered value.
      user.pvpTrophy = row->open_trophy;
      user.bestPvPSeasonTier = row->tire_num;
      user.bestPvPSeasonTrophy = user.pvpTrophy;
    }
  }
}

}  // namespace qm
