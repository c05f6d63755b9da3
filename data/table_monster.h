// The units an arena's portal summons (Monster) and the destructible field
// obstacles (Obstacle). The portal, the battle actors and the arena screens
// read them.
#pragma once

#include <string>

#include "data/table_record.h"

namespace qm {

class TableData;
// The stat types appear below as pointers and nothing more, so a declaration is enough here; the
// .cpp needs their definitions to call into them.
struct TableStatData;
struct TableStatIncreaseData;

// Holds the row as written, enum columns included, which stay text at this level. The conversion
// to enum values is left to TableMonsterData.
struct MonsterRecord : TableRecord {
  static constexpr std::string_view kSchema = "Monster";
  bool is_sling_dust_effect = false;
  int group = 0;
  int apper_arena = 0;
  int arena_special_condition_mask = 0;  // eArenaSpecialConditionType flags
  float cost = 0, arena_special_rate = 0, hud_point_y = 0, resource_scale = 0;
  std::string name_key, desc_key, appear_type, monster_type, sling_type, attack_type, attack_motion_type;
  std::string stat_key, stat_increase_key, action_key, sling_attack_action_key1, special_action_key;
  std::string dead_action_key, sling_end_action_key, kill_action_key, special_apply_type, small_icon_name;
  std::string resource_key, dead_sfx_key;
  Vector2 shot_point, head_point, floor_point;

  MonsterRecord() = default;
  explicit MonsterRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("is_sling_dust_effect", is_sling_dust_effect), f("group", group), f("apper_arena", apper_arena);
    f("arena_special_condition_mask", arena_special_condition_mask), f("cost", cost);
    f("arena_special_rate", arena_special_rate), f("hud_point_y", hud_point_y);
    f("resource_scale", resource_scale), f("name_key", name_key), f("desc_key", desc_key);
    // The third argument gives the visitor the table of the enum that belongs to this text column.
    // The member itself is still a string, so the enum named here has to be the one
    // TableMonsterData parses the column into.
    f("appear_type", appear_type, &EnumTableOf<eMonsterAppearType>());
    f("monster_type", monster_type, &EnumTableOf<eMonsterType>());
    f("sling_type", sling_type, &EnumTableOf<eSlingType>());
    f("attack_type", attack_type, &EnumTableOf<eAttackType>());
    f("attack_motion_type", attack_motion_type, &EnumTableOf<eAttackMotionType>());
    f("stat_key", stat_key), f("stat_increase_key", stat_increase_key), f("action_key", action_key);
    f("sling_attack_action_key1", sling_attack_action_key1), f("special_action_key", special_action_key);
    f("dead_action_key", dead_action_key), f("sling_end_action_key", sling_end_action_key);
    f("kill_action_key", kill_action_key);
    f("special_apply_type", special_apply_type, &EnumTableOf<eArenaSpecialApplyType>());
    f("small_icon_name", small_icon_name), f("resource_key", resource_key), f("dead_sfx_key", dead_sfx_key);
    f("shot_point", shot_point), f("head_point", head_point), f("floor_point", floor_point);
  }
};

struct TableMonsterData : MonsterRecord {
  using Record = MonsterRecord;
  // This and the five enum members after it hide base strings of the same name. On a
  // TableMonsterData, monster_type is the enum; through a MonsterRecord reference it is the text.
  // Both exist side by side, and changing one does not update the other.
  eMonsterType monster_type = eMonsterType::None;
  eAttackType attack_type = eAttackType::None;
  eMonsterAppearType appear_type = eMonsterAppearType::None;
  eAttackMotionType attack_motion_type = eAttackMotionType::None;
  eArenaSpecialApplyType special_apply_type = eArenaSpecialApplyType::None;
  eSlingType sling_type = eSlingType::None;
  // The member has the name of its own type, so the type is written with qm:: to keep the two
  // apart. The pointer does not own the row, which has to outlive this object. Null means that
  // stat_key found no row.
  const qm::TableStatData* TableStatData = nullptr;
  const qm::TableStatIncreaseData* TableStatIncreaseData = nullptr;

  // Needs the Stat and StatIncrease dictionaries from tables, and looks both rows up once.
  // Changing stat_key later would not move the pointer.
  TableMonsterData(const TableRow& row, TableData& tables);

  // Of the Stat row (0 / false without one).
  float GetValue(eStatType type) const;
  bool HasValue(eStatType type) const;
};

// unit_interval is text, unlike the numeric hp beside it, and is stored without being parsed here.
struct ObstacleRecord : TableRecord {
  static constexpr std::string_view kSchema = "Obstacle";
  int reward_gold_count = 0;
  int reward_mana_count = 0;
  float hp = 0;
  float reward_probibility = 0;  // chance 0 to 1 that destroying it drops gold or mana
  std::string unit_key, unit_interval, sprite_name;

  ObstacleRecord() = default;
  explicit ObstacleRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("reward_gold_count", reward_gold_count), f("reward_mana_count", reward_mana_count), f("hp", hp);
    f("reward_probibility", reward_probibility), f("unit_key", unit_key), f("unit_interval", unit_interval);
    f("sprite_name", sprite_name);
  }
};

// Adds no members to the record: an obstacle refers to its stats by no key, as hp is a column of
// its own.
struct TableObstacleData : ObstacleRecord {
  using Record = ObstacleRecord;
  TableObstacleData(const TableRow& row, TableData&) : ObstacleRecord(row) {}
};

}  // namespace qm
