#include "data/observed_card_data.h"

#include <algorithm>

#include "data/building_data.h"
#include "data/saturate.h"
#include "data/table_town.h"

namespace qm {

void ObservedCardData::AddLevel(int n) { SetLevel(std::min(SaturateAdd(level, n), GetMaxLevel())); }

int ObservedCardData::GetNextBuildLevel() const {
  const BuildingData* building = GetLevelCap().building;
  const TableTavrendelLevelData* next = building ? building->TableNextLevelData() : nullptr;
  return next ? next->level : 0;
}

// A direct write of the saved field (a cheat, a test) re-seeds the variable,
// so the next comparison is with the value the record really holds.
Variable<int>& ObservedCardData::LevelVariable() {
  if (!_level || _level->GetValue() != level) {
    _level.emplace(
        [this](int value) {
          level = value;
          MarkCachesDirty();
        },
        level);
  }
  return *_level;
}

Variable<bool>& ObservedCardData::IsExistVariable() {
  if (!_isExist || _isExist->GetValue() != isExist) {
    _isExist.emplace(
        [this](bool value) {
          isExist = value;
          MarkCachesDirty();
        },
        isExist);
  }
  return *_isExist;
}

}  // namespace qm
