/*
 * Reads the workshop's level rows for the skin level cap and collects the profile's skins that the
 * next step unlocks. The collected pointers are borrowed from the profile, and each listing,
 * SetExist or AddLevel empties the shared list behind the returned reference.
 */
#include "data/building_skin_data.h"

#include "data/game_data.h"
#include "data/skin_data.h"
#include "data/table_data.h"
#include "foundation/util_level.h"

namespace qm {

void BuildingSkinData::SetExist() {
  BuildingData::SetExist();
  _skinDataList.clear();
}

void BuildingSkinData::AddLevel(int n) {
  BuildingData::AddLevel(n);
  _skinDataList.clear();
}

int BuildingSkinData::GetSkinUpgradeMaxLevel() const {
  const TableTavrendelLevelData* row = TableLevelData();
  // Rounding before the cast keeps a float such as 9.9999 from becoming 9; 2.5 gives 2 and 3.5
  // gives 4.
  return row ? int(Util::RoundHalfEven(GetValue(*row, eTavrendelValueType::SkinMaxLevel))) : 0;
}

int BuildingSkinData::GetNextSkinUpgradeMaxLevel() const {
  const TableTavrendelLevelData* row = TableNextLevelData();
  // 0 here means there is no next row, not a cap of zero.
  return row ? int(Util::RoundHalfEven(GetValue(*row, eTavrendelValueType::SkinMaxLevel))) : 0;
}

const std::vector<SkinData*>& BuildingSkinData::GetUnlockSkinDataList() {
  // Built again at every call: the next level and the profile's items change.
  _skinDataList.clear();
  if (!game_) return _skinDataList;
  const TableTavrendelLevelData* next = TableNextLevelData();
  if (!next) return _skinDataList;
  for (const auto& skin : game_->User().skinDataList) {
    const TableSkinData* row = skin->TableSkinData();
    // With a next level of 4, only skins with unlock level 4 match.
    if (row && row->unlock_skin_level != 0 && row->unlock_skin_level == next->level) _skinDataList.push_back(skin.get());
  }
  return _skinDataList;
}

}  // namespace qm
