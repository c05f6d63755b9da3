// The two ladders: arenas opened by trophies with their difficulty steps and
// trophy road, PvP tiers opened by crowns with their levels and crown road,
// and what generated PvP opponents are made of (strength, names, emblems).
#pragma once

#include <string>
#include <vector>

#include "data/table_record.h"

namespace qm {

// Declared but not defined here: the constructors take it by reference, so this header need not
// include table_data.h, which the .cpp brings in for the lookups.
class TableData;

// Plain columns of one row, with no link to other tables. Members hold the defaults given here
// before the constructor body calls ReadColumns. A new column needs both a member and an entry in
// Fields, since the string there is what ties the member to its column name.
struct ArenaRecord : TableRecord {
  static constexpr std::string_view kSchema = "Arena";
  int group = 0, arena_num = 0, open_trophy = 0, stupid_condition_failed_count = 0, width = 0, height = 0;
  int reward_exp = 0;
  float reward_gold = 0, reward_gem = 0, reward_skin_scroll = 0, reward_pig_gold = 0, init_summon_cooltime = 0;
  float summon_cooltime_max = 0, apper_interval = 0, apper_cost_min = 0, apper_cost_max = 0;
  float stupid_apper_cost_min = 0, stupid_apper_cost_max = 0;
  std::string name_key, sprite_name, season_gift_key, desc_monster_key, bgm_key;

  ArenaRecord() = default;
  // Runs as part of the base constructor, so arena_num is filled before the body of TableArenaData
  // uses it for its lookups.
  explicit ArenaRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    // The calls are joined by commas, which evaluate left to right, so a visitor meets the columns
    // in the order written. Members go in by non-const reference, which lets a visitor fill them.
    f("group", group), f("arena_num", arena_num), f("open_trophy", open_trophy);
    f("stupid_condition_failed_count", stupid_condition_failed_count), f("width", width), f("height", height);
    f("reward_exp", reward_exp), f("reward_gold", reward_gold), f("reward_gem", reward_gem);
    f("reward_skin_scroll", reward_skin_scroll), f("reward_pig_gold", reward_pig_gold);
    f("init_summon_cooltime", init_summon_cooltime), f("summon_cooltime_max", summon_cooltime_max);
    f("apper_interval", apper_interval), f("apper_cost_min", apper_cost_min), f("apper_cost_max", apper_cost_max);
    f("stupid_apper_cost_min", stupid_apper_cost_min), f("stupid_apper_cost_max", stupid_apper_cost_max);
    f("name_key", name_key), f("sprite_name", sprite_name), f("season_gift_key", season_gift_key);
    f("desc_monster_key", desc_monster_key), f("bgm_key", bgm_key);
  }
};

// The lists hold keys as strings of their own, not pointers to rows, so a reader looks the row up
// in its table by key. Record names the plain column struct, so that generic code can reach the
// schema and Fields without the links.
struct TableArenaData : ArenaRecord {
  using Record = ArenaRecord;
  std::vector<std::string> arena_level_key_list;   // its ArenaLevel rows, in table order
  // With arena numbers 1, 1, 2, 1 in table order, the first run for arena 1 has two keys and the
  // fourth row is left out. The rows of one arena therefore have to stand together.
  std::vector<std::string> arena_reward_key_list;  // the first contiguous run of its ArenaReward rows
  std::vector<std::string> unlock_card_key_list;   // cards it unlocks, highest grade first
  std::vector<std::string> monster_key_list;       // monsters its portal summons, in table order

  TableArenaData(const TableRow& row, TableData& tables);
};

// The owning arena is in a column named arena, while ArenaReward calls it arena_num. The strings
// in the two Fields differ for that reason and should not be made alike.
struct ArenaLevelRecord : TableRecord {
  static constexpr std::string_view kSchema = "ArenaLevel";
  int arena = 0;
  int trophy = 0;
  float monster_level = 0;
  float portal_hp = 0;

  ArenaLevelRecord() = default;
  explicit ArenaLevelRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("arena", arena), f("trophy", trophy), f("monster_level", monster_level), f("portal_hp", portal_hp);
  }
};
struct TableArenaLevelData : ArenaLevelRecord {
  using Record = ArenaLevelRecord;
  // The unnamed TableData& gives this the same constructor signature as TableArenaData, so both
  // can be built by the same call. Nothing is looked up here.
  TableArenaLevelData(const TableRow& row, TableData&) : ArenaLevelRecord(row) {}
};

struct ArenaRewardRecord : TableRecord {
  static constexpr std::string_view kSchema = "ArenaReward";
  int num = 0, arena_num = 0, trophy = 0, amount = 0;
  std::string gift_key;

  ArenaRewardRecord() = default;
  explicit ArenaRewardRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("num", num), f("arena_num", arena_num), f("trophy", trophy), f("amount", amount), f("gift_key", gift_key);
  }
};
struct TableArenaRewardData : ArenaRewardRecord {
  using Record = ArenaRewardRecord;
  TableArenaRewardData(const TableRow& row, TableData&) : ArenaRewardRecord(row) {}
};

struct PvPTierRecord : TableRecord {
  static constexpr std::string_view kSchema = "PvPTier";
  int open_trophy = 0;
  // The number TablePvPTierData passes to the level and reward lookups. The member shares its
  // spelling with the column string in Fields, and that string has to stay as the table writes it.
  int tire_num = 0;
  int reward_gold = 0;
  float season_gift_amount = 0;
  std::string name_key, sprite_name, season_gift_key;

  PvPTierRecord() = default;
  explicit PvPTierRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("open_trophy", open_trophy), f("tire_num", tire_num), f("reward_gold", reward_gold);
    f("season_gift_amount", season_gift_amount), f("name_key", name_key), f("sprite_name", sprite_name);
    f("season_gift_key", season_gift_key);
  }
};

// The level list has the same name as the one in TableArenaData, but its keys belong to PvPLevel.
// Looking them up in ArenaLevel would search the wrong table.
struct TablePvPTierData : PvPTierRecord {
  using Record = PvPTierRecord;
  std::vector<std::string> arena_level_key_list;  // its PvPLevel rows, in table order
  std::vector<std::string> pvp_reward_key_list;   // the first contiguous run of its PvPReward rows

  TablePvPTierData(const TableRow& row, TableData& tables);
};

struct PvPLevelRecord : TableRecord {
  static constexpr std::string_view kSchema = "PvPLevel";
  int pvp_trophy = 0, pvp_tier = 0, pvp_enemy_level_min = 0, pvp_enemy_level_max = 0;
  float castle_hp = 0, turret_atk = 0;

  PvPLevelRecord() = default;
  explicit PvPLevelRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("pvp_trophy", pvp_trophy), f("pvp_tier", pvp_tier), f("pvp_enemy_level_min", pvp_enemy_level_min);
    f("pvp_enemy_level_max", pvp_enemy_level_max), f("castle_hp", castle_hp), f("turret_atk", turret_atk);
  }
};
struct TablePvPLevelData : PvPLevelRecord {
  using Record = PvPLevelRecord;
  TablePvPLevelData(const TableRow& row, TableData&) : PvPLevelRecord(row) {}
};

// pvp_tier is the counterpart of tire_num in PvPTier. Since a tier lists one contiguous run, rows
// for tiers 2, 3, 2 would give tier 2 a single key.
struct PvPRewardRecord : TableRecord {
  static constexpr std::string_view kSchema = "PvPReward";
  int num = 0, pvp_tier = 0, pvp_trophy = 0, amount = 0;
  std::string gift_key;

  PvPRewardRecord() = default;
  explicit PvPRewardRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("num", num), f("pvp_tier", pvp_tier), f("pvp_trophy", pvp_trophy), f("amount", amount);
    f("gift_key", gift_key);
  }
};
struct TablePvPRewardData : PvPRewardRecord {
  using Record = PvPRewardRecord;
  TablePvPRewardData(const TableRow& row, TableData&) : PvPRewardRecord(row) {}
};

// castle_hp and turret_atk have the same names as columns of PvPLevelRecord but are separate
// values read from this row, so a reader has to choose which table it means.
struct PvPEnemyLevelRecord : TableRecord {
  static constexpr std::string_view kSchema = "PvPEnemyLevel";
  int level = 0, skin_count_max = 0, artifact_min_level = 0, artifact_max_level = 0, skin_min_level = 0;
  int skin_max_level = 0, crown_min = 0, crown_max = 0;
  float castle_hp = 0, turret_atk = 0;
  TableList<int> deck_min_level_list, deck_max_level_list;
  TableList<float> deck_probability_list, difficulty_angle_range;

  PvPEnemyLevelRecord() = default;
  explicit PvPEnemyLevelRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("level", level), f("skin_count_max", skin_count_max), f("artifact_min_level", artifact_min_level);
    f("artifact_max_level", artifact_max_level), f("skin_min_level", skin_min_level);
    f("skin_max_level", skin_max_level), f("crown_min", crown_min), f("crown_max", crown_max);
    f("castle_hp", castle_hp), f("turret_atk", turret_atk), f("deck_min_level_list", deck_min_level_list);
    f("deck_max_level_list", deck_max_level_list), f("deck_probability_list", deck_probability_list);
    f("difficulty_angle_range", difficulty_angle_range);
  }
};
struct TablePvPEnemyLevelData : PvPEnemyLevelRecord {
  using Record = PvPEnemyLevelRecord;
  TablePvPEnemyLevelData(const TableRow& row, TableData&) : PvPEnemyLevelRecord(row) {}
};

// emblem_key stays a key: the constructor does no lookup, so the icon_name of an EmblemRecord has
// to be fetched separately.
struct NickNameRecord : TableRecord {
  static constexpr std::string_view kSchema = "NickName";
  std::string nick_name;
  std::string emblem_key;

  NickNameRecord() = default;
  explicit NickNameRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("nick_name", nick_name), f("emblem_key", emblem_key);
  }
};
struct TableNickNameData : NickNameRecord {
  using Record = NickNameRecord;
  TableNickNameData(const TableRow& row, TableData&) : NickNameRecord(row) {}
};

// The row's own item key is not among the columns in Fields, because the loader takes it from the
// name of the JSON member that holds the row.
struct EmblemRecord : TableRecord {
  static constexpr std::string_view kSchema = "Emblem";
  std::string icon_name;

  EmblemRecord() = default;
  explicit EmblemRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("icon_name", icon_name);
  }
};
struct TableEmblemData : EmblemRecord {
  using Record = EmblemRecord;
  TableEmblemData(const TableRow& row, TableData&) : EmblemRecord(row) {}
};

}  // namespace qm
