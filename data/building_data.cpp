/*
 * Derives a building's state from three saved values, isExist, level and startLevelUpTime,
 * together with the level rows of its type. Nearly every step query goes through
 * TableNextLevelData, which decides what the next step is. No timer runs: progress is worked out
 * from the game clock when asked. IsUpgrade checks conditions only, so price and a step already
 * running are for the caller to check.
 */
#include "data/building_data.h"

#include <algorithm>

#include "data/building_mine_data.h"
#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/game_clock.h"

namespace qm {

const qm::TableTavrendelData* BuildingData::TableTavredelData() const { return TableData::GetTableTavrendelData(Key); }

eTavrendelType BuildingData::TavrendelType() const {
  const qm::TableTavrendelData* row = TableTavredelData();
  return row ? row->tavrendel_type : eTavrendelType::None;
}

const TableTavrendelLevelData* BuildingData::TableLevelData() const {
  return TableData::GetTableTavrendelLevelData(TavrendelType(), level);
}

const TableTavrendelLevelData* BuildingData::TableNextLevelData() const {
  // Building is itself a step: unbuilt at level 1 uses row 1, built at level 1 uses row 2.
  if (!isExist) return TableLevelData();
  return TableData::GetTableTavrendelLevelData(TavrendelType(), level + 1);
}

const TableTavrendelLevelData* BuildingData::TableLastLevelData() const {
  return TableData::GetLastTableTavrendelLevelData(TavrendelType());
}

float BuildingData::GetValue(const TableTavrendelLevelData& row, eTavrendelValueType type) {
  for (const auto& [valueType, value] : row.valueList) {
    if (valueType == type) return value;
  }
  return 0;
}

int BuildingData::GetMaxLevel() const {
  // The row count serves as the highest level, which relies on rows numbered from 1 without gaps.
  const auto* rows = TableData::GetTableTavrendelLevelList(TavrendelType());
  return rows ? int(rows->size()) : 0;
}

// The saturating sum keeps a huge n from wrapping negative before the cap applies.
void BuildingData::AddLevel(int n) { level = std::min(SaturateAdd(level, n), GetMaxLevel()); }

float BuildingData::GetLevelUpPrice() const {
  const TableTavrendelLevelData* next = TableNextLevelData();
  return next ? float(next->level_up_price) : 0.f;
}

TimeSpan BuildingData::GetLevelUpTime() const {
  const TableTavrendelLevelData* next = TableNextLevelData();
  return next ? TimeSpan::FromMinutes(next->level_up_minute) : TimeSpan();
}

TimeSpan BuildingData::GetLevelUpRemainTime() const {
  const TableTavrendelLevelData* next = TableNextLevelData();
  if (!next) return TimeSpan();
  // A 30-minute step started 40 minutes ago gives -10 minutes. The length comes from the next row,
  // so once level or isExist changes, an old start time would be measured against a different
  // step.
  return TimeSpan::FromMinutes(next->level_up_minute) - (UtilTime::Now() - startLevelUpTime);
}

bool BuildingData::IsUpgrading() const { return startLevelUpTime.Ticks > 0 && !IsUpgradeComplete(); }

bool BuildingData::IsUpgradeComplete() const {
  // The tick test comes first because an idle building without a next step also has zero time
  // left.
  return startLevelUpTime.Ticks > 0 && GetLevelUpRemainTime().Ticks <= 0;
}

bool BuildingData::IsUpgrade() const {
  const TableTavrendelLevelData* next = TableNextLevelData();
  if (!next) return false;
  for (const auto& [type, value] : next->conditionList) {
    // Reaching the value exactly is enough, and a row without conditions passes. A type that
    // GetCurrentConditionValue doesn't handle counts as 0, so a positive demand of that type
    // blocks the step.
    if (value > GetCurrentConditionValue(type)) return false;
  }
  return true;
}

float BuildingData::GetCurrentConditionValue(eTavrendelConditionType type) const {
  if (!game_) return 0;
  switch (type) {
    case eTavrendelConditionType::UserLevel: return float(game_->User().level);
    case eTavrendelConditionType::Trophy: return float(game_->User().trophy);
    case eTavrendelConditionType::CardLevelUp: return float(game_->GetCardLevelUpCount());
    case eTavrendelConditionType::ArtifactLevelUp: return float(game_->GetArtifactLevelUpCount());
    case eTavrendelConditionType::CastleLevel: {
      const BuildingCastleData* castle = game_->BuildingCastleData();
      return castle ? float(castle->level) : 0.f;
    }
    default: return 0;
  }
}

int BuildingData::GetNextUpgradeCastleLevel() const {
  const TableTavrendelLevelData* next = TableNextLevelData();
  // 1 means no next step, while 0 means a step without a castle condition.
  if (!next) return 1;
  for (const auto& [type, value] : next->conditionList) {
    if (type == eTavrendelConditionType::CastleLevel) return int(value);
  }
  return 0;
}

}  // namespace qm
