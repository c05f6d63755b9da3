/*
 * Answers lookups from rows added by hand: an unknown row gives null, an unknown tuning value 0.
 * Localisation keys are also listed separately, since the map sorts them.
 */
#include "app/memory_runtime_data.h"

#include "foundation/game_clock.h"

namespace qm {

// Adding A, B, then A again replaces A's texts but still visits A, B. The key is copied into the
// map first, which leaves it free to be moved into the list.
void MemoryRuntimeTables::AddLocalize(std::string key, LocalizeRow row) {
  auto [it, added] = localize_.insert_or_assign(key, std::move(row));
  if (added) localizeOrder_.push_back(std::move(key));
}

const SoundRow* MemoryRuntimeTables::GetTableSoundData(std::string_view key) const {
  auto it = sounds_.find(key);
  return it == sounds_.end() ? nullptr : &it->second;
}

const LocalizeRow* MemoryRuntimeTables::GetTableLocalizeData(std::string_view key) const {
  auto it = localize_.find(key);
  return it == localize_.end() ? nullptr : &it->second;
}

void MemoryRuntimeTables::ForEachLocalizeKey(const std::function<void(std::string_view key)>& visit) const {
  for (const std::string& key : localizeOrder_) visit(key);
}

float MemoryRuntimeTables::GetDefineValue(std::string_view key) const {
  auto it = defines_.find(key);
  return it == defines_.end() ? 0.0f : it->second;
}

const ItemRow* MemoryRuntimeTables::GetItemRow(ItemTable table, std::string_view key) const {
  auto it = items_.find({table, std::string(key)});
  return it == items_.end() ? nullptr : &it->second;
}

// The clock is read once, here, so a test must set it beforehand.
MemoryRuntimeProfile::MemoryRuntimeProfile() : created(UtilTime::Now()) {}

}  // namespace qm
