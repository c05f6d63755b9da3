// GameData's season steps that the profile's first run and its migration take.
#include <algorithm>

#include "data/game_data.h"
#include "data/table_data.h"

namespace qm {

int GameData::GetCurrentPvPIndex() const {
  int index = -1;
  const auto& list = userData->pvpList;
  for (size_t i = 0; i < list.size(); ++i) {
    const TablePvPTierData* row = list[i]->TablePvPTierData();
    if (row && row->open_trophy <= userData->pvpTrophy) index = int(i);
  }
  return index;
}

PvPData* GameData::GetCurrentPvPData() const {
  const int index = GetCurrentPvPIndex();
  return index >= 0 ? userData->pvpList[size_t(index)].get() : nullptr;
}

void GameData::StartSeasonPvP() {
  UserData& user = *userData;
  user.pvpSeason = user.season;
  user.pvpBattlePassData.StartSeason();
  if (const PvPData* current = GetCurrentPvPData()) {
    if (const TablePvPTierData* row = current->TablePvPTierData()) {
      user.pvpTrophy = row->open_trophy;
      user.bestPvPSeasonTier = row->tire_num;
      user.bestPvPSeasonTrophy = user.pvpTrophy;
    }
  }
}

}  // namespace qm
