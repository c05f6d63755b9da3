/*
 * Links an arena or PvP tier to its child rows. The base record reads the columns first, because
 * the number it fills (arena_num or tire_num) selects the keys that TableData then puts into the
 * lists.
 */
#include "data/table_ladder.h"

#include "data/table_data.h"

namespace qm {

TableArenaData::TableArenaData(const TableRow& row, TableData& tables) : ArenaRecord(row) {
  TableData::TryTableArenaLevelDataKeyList(arena_num, arena_level_key_list, tables);
  TableData::TryTableArenaRewardDataKeyList(arena_num, arena_reward_key_list, tables);
  TableData::TryTableCardDataKeyList(arena_num, unlock_card_key_list, tables);
  TableData::TryTableMonsterDataKeyList(arena_num, monster_key_list, tables);
}

TablePvPTierData::TablePvPTierData(const TableRow& row, TableData& tables) : PvPTierRecord(row) {
  TableData::TryTablePvPLevelDataKeyList(tire_num, arena_level_key_list, tables);
  TableData::TryTablePvPRewardDataKeyList(tire_num, pvp_reward_key_list, tables);
}

}  // namespace qm
