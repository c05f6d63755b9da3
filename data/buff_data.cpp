/*
 * Turns a buff's key and level into a price, an effect and its text, computed from the tuning
 * tables at each call. Two limits work side by side: GetMaxLevel reads the last trophy shop row,
 * the ceiling of the whole game, while GetLevelCap reads the shop as the player has it now and
 * needs game_. An absent row gives 0 or None instead of an error.
 */
#include "data/buff_data.h"

#include <cmath>

#include "data/building_trophy_shop_data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "foundation/number_format.h"
#include "foundation/util_level.h"

namespace qm {

const qm::TableBuffData* BuffData::TableBuffData() const { return TableData::GetTableBuffData(Key); }

int BuffData::GetMaxLevel() const {
  const TableTavrendelLevelData* last = TableData::GetLastTableTavrendelLevelData(eTavrendelType::TrophyShop);
  return last ? int(BuildingData::GetValue(*last, eTavrendelValueType::BuffMaxLevel)) : 0;
}

std::unique_ptr<IBaseCardLevelData> BuffData::GetLevelData(int atLevel) const {
  const float cost = Util::CalcValueToIncreaseToRate(atLevel, TableData::GetDefineValue("DefineValue_BUFF_UPGRADE_COST"),
                                                     TableData::GetDefineValue("DefineValue_BUFF_UPGRADE_COST_INCREACE"),
                                                     TableData::GetDefineValue("DefineValue_BUFF_UPGRADE_COST_INCREACE_RATE"));
  // The fraction is dropped, so a computed price of 12.9 costs 12.
  return std::make_unique<BuffLevelData>(int(cost));
}

float BuffData::GetAbilityValue(int atLevel) const {
  // A buff not owned yields 0 whatever its level, so callers can add up values without checking
  // IsLock first.
  if (atLevel <= 0 || !isExist) return 0;
  const qm::TableBuffData* row = TableBuffData();
  if (!row) return 0;
  return Util::CalcValueToIncreaseToRate(atLevel, row->stat_default_value, row->stat_bonus_increase,
                                         row->stat_bonus_increase_rate);
}

eStatType BuffData::GetAbilityStatType() const {
  const qm::TableBuffData* row = TableBuffData();
  return row ? row->stat_bonus_type : eStatType::None;
}

std::string BuffData::GetAbilityText(int atLevel) const {
  return GetValueText(atLevel <= 0 ? 0.f : GetAbilityValue(atLevel));
}

// The sign is lost here: -0.125 reads "12.5%", so wording around it must tell a cut from a gain.
std::string BuffData::GetValueText(float value) const { return Format("{0:0.##}%", std::fabs(value) * 100.f); }

ObservedCardData::LevelCap BuffData::GetLevelCap() const {
  const BuildingTrophyShopData* shop = game_ ? game_->BuildingTrophyShopData() : nullptr;
  return shop ? LevelCap{shop, shop->GetBuffUpgradeMaxLevel()} : LevelCap{};
}

void BuffData::MarkCachesDirty() {
  // The average is only flagged as stale here, not computed.
  if (game_) game_->IsBuffAverageLevelDirty = true;
}

}  // namespace qm
