/*
 * Converts the data layer's table rows into the row types the runtime services use, and forwards
 * profile reads and writes to the live data. A row lookup tries its cache, then TableData, and
 * stores the converted copy; an unknown key gives null. The profile side holds no state and asks
 * Data anew on each call, so it follows whatever live state is current.
 */
#include "app/main/data_runtime.h"

#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/user_data.h"

namespace qm {

// The caches are mutable because lookups are const yet fill them. A converted row is a copy made
// at the first request and does not follow later changes to the table. A miss is not remembered,
// so the same key is looked up again next time.
const SoundRow* DataRuntimeTables::GetTableSoundData(std::string_view key) const {
  if (auto it = sounds_.find(key); it != sounds_.end()) return &it->second;
  const TableSoundData* row = TableData::GetTableSoundData(key);
  if (!row) return nullptr;
  SoundRow out;
  out.clip = row->clip;
  out.volum = row->volum;
  out.play_type = row->play_type;
  // std::map never moves its elements, so this address survives later insertions; a vector could
  // not promise that.
  return &sounds_.emplace(std::string(key), std::move(out)).first->second;
}

const LocalizeRow* DataRuntimeTables::GetTableLocalizeData(std::string_view key) const {
  if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
  const TableLocalizeData* row = TableData::GetTableLocalizeData(key);
  if (!row) return nullptr;
  // Filled by position: the eight texts must stand in the order in which LocalizeRow declares its
  // fields.
  LocalizeRow out{row->ko, row->en, row->jp, row->tw, row->pt, row->fr, row->es, row->de};
  return &texts_.emplace(std::string(key), std::move(out)).first->second;
}

void DataRuntimeTables::ForEachLocalizeKey(const std::function<void(std::string_view key)>& visit) const {
  // Walks the table itself, not the cache, so keys never asked for are visited too and nothing is
  // converted. The visitor gets a view and should copy a key it wants to keep.
  for (const auto& row : TableData::GetTableLocalizeDictionary()) visit(row.Key);
}

float DataRuntimeTables::GetDefineValue(std::string_view key) const { return TableData::GetDefineValue(key); }

// The table is part of the cache key, so a card and a rune sharing one key get separate entries.
// This map has no lookup by view, so a string is built on each call, even for a hit.
const ItemRow* DataRuntimeTables::GetItemRow(ItemTable table, std::string_view key) const {
  auto cacheKey = std::make_pair(int(table), std::string(key));
  if (auto it = items_.find(cacheKey); it != items_.end()) return &it->second;
  ItemRow out;
  // Tells a missing row from one whose fields happen to be empty; only a found row is cached.
  bool found = false;
  switch (table) {
    case ItemTable::Card:
      if (const TableCardData* r = TableData::GetTableCardData(key)) {
        out = {r->name_key, r->sprite_name, r->grade_type};
        found = true;
      }
      break;
    case ItemTable::Rune:
      if (const TableRuneData* r = TableData::GetTableRuneData(key)) {
        out = {r->name_key, r->sprite_name, r->grade_type};
        found = true;
      }
      break;
    case ItemTable::Skin:
      if (const TableSkinData* r = TableData::GetTableSkinData(key)) {
        // Skins, buildings and buffs are given the grade None; only cards and runes pass on a
        // grade from their row.
        out = {r->name_key, r->sprite_name, eGradeType::None};
        found = true;
      }
      break;
    case ItemTable::Building:
      if (const TableTavrendelData* r = TableData::GetTableTavrendelData(key)) {
        // For a building the sprite comes from sprite_symbol, where the other tables use
        // sprite_name.
        out = {r->name_key, r->sprite_symbol, eGradeType::None};
        found = true;
      }
      break;
    case ItemTable::Buff:
      if (const TableBuffData* r = TableData::GetTableBuffData(key)) {
        out = {r->name_key, r->sprite_name, eGradeType::None};
        found = true;
      }
      break;
  }
  if (!found) return nullptr;
  return &items_.emplace(std::move(cacheKey), std::move(out)).first->second;
}

bool DataRuntimeProfile::isBGM() const { return Data::Option().isBGM; }
bool DataRuntimeProfile::isSFX() const { return Data::Option().isSFX; }
int DataRuntimeProfile::systemLanguage() const { return Data::User().systemLanguage; }
void DataRuntimeProfile::SetSystemLanguage(int language) { Data::User().systemLanguage = language; }
int DataRuntimeProfile::trophy() const { return Data::User().trophy; }
SerializeDateTime DataRuntimeProfile::startTime() const { return Data::User().startTime; }
int DataRuntimeProfile::passDay() const { return Data::User().passDay; }
void DataRuntimeProfile::SetPassDay(int day) { Data::User().passDay = day; }
void DataRuntimeProfile::NewDay(int deltaPassDay) { Data::User().NewDay(deltaPassDay); }

// Resets the counters in memory only and requests no save. The retention day and the PvP reward
// count are left alone, having calls of their own. A new daily counter must be added here to start
// again with the day.
void DataRuntimeProfile::ClearDailyCounts() {
  UserData& u = Data::User();
  u.clearRewardCount = 0;
  u.adsChanceRewardCount = 0;
  u.adsCardWoodAdsRewardCount = 0;
  u.adsCardBronzeAdsRewardCount = 0;
  u.adsCardSilverAdsRewardCount = 0;
  u.adsFreeRewardCardPackCount = 0;
  u.citizenGoldRewardCount = 0;
  u.personalPromotionCount = 0;
  u.questData.taskCompleteAdsCount = 0;
  u.questData.taskCompleteGemCount = 0;
  u.questData.taskClearRewardCount = 0;
}

void DataRuntimeProfile::AddRetentionDay() { ++Data::User().retentionDay; }
void DataRuntimeProfile::ClearPvPClearRewardCount() { Data::User().pvpClearRewardCount = 0; }
bool DataRuntimeProfile::CanPurchasePersonalPackage() const {
  return Data::Game().ShopMenuPersonalPackageData().CanPurchase();
}
void DataRuntimeProfile::SetNoticeNewGoodsType(eShopType type) { Data::User().noticeNewGoodsType = type; }
void DataRuntimeProfile::OnNewDayAttendance() { Data::Game().OnNewDayAttendance(); }

}  // namespace qm
