// Cards and what they put on the field: the Card table, the per-level upgrade
// costs (CardLevel), the units of character cards (Character) and the effects
// of skill cards (Skill). The collection, the hand, the battle actors, the
// opponent's AI and the card screens read them.
#pragma once

#include <string>
#include <vector>

#include "data/table_record.h"

namespace qm {

// Only references and pointers to these types appear in this header, so declarations are enough;
// table_card.cpp includes data/table_data.h before it calls their methods.
class TableData;
struct TableStatData;
struct TableStatIncreaseData;
struct TableStatViewData;

// Holds the columns as plain values, with enum columns still as text. It needs no TableData, so
// the table check can build one without resolving links or filling a dictionary.
struct CardRecord : TableRecord {
  // The name under which the loader is asked for this table's rows.
  static constexpr std::string_view kSchema = "Card";
  bool is_default_deck = false;
  int cost = 0;
  int gain_arena = 0;
  int sort_index = 0;
  float reward_probability = 0;
  std::string name, card_type, deck_type, role_type, grade_type, desc, card_key, stat_increase_key, stat_key;
  std::string stat_view_key, sprite_name, name_key, desc_key, video_clip_key, pvp_action_key;
  TableList<std::string> skin_key_list;

  CardRecord() = default;
  explicit CardRecord(const TableRow& row) { ReadColumns(row, *this); }
  // Pairs each column name with the member that holds it, and hands both to the visitor one by
  // one, left to right. A new column needs a member and an entry here, since a member left out is
  // never shown to the visitor.
  template <class F>
  void Fields(F& f) {
    f("is_default_deck", is_default_deck), f("cost", cost), f("gain_arena", gain_arena);
    f("sort_index", sort_index), f("reward_probability", reward_probability), f("name", name);
    // The third argument ties a text column to the names of its enum. The member stays a string
    // here; TableCardData does the parsing.
    f("card_type", card_type, &EnumTableOf<eCardType>());
    f("deck_type", deck_type, &EnumTableOf<eCardDeckType>());
    f("role_type", role_type, &EnumTableOf<eRoleType>());
    f("grade_type", grade_type, &EnumTableOf<eGradeType>());
    f("desc", desc), f("card_key", card_key), f("stat_increase_key", stat_increase_key);
    f("stat_key", stat_key), f("stat_view_key", stat_view_key), f("sprite_name", sprite_name);
    f("name_key", name_key), f("desc_key", desc_key), f("video_clip_key", video_clip_key);
    f("pvp_action_key", pvp_action_key), f("skin_key_list", skin_key_list);
  }
};

// Four enum members hide the text columns of the same names. Read through a TableCardData,
// card_type is an eCardType; read through a CardRecord reference, it is the string from the table.
struct TableCardData : CardRecord {
  using Record = CardRecord;
  // Links resolved when the row is built; null when the key names no row.
  const qm::TableStatData* TableStatData = nullptr;
  // The member is named like its type, so the type is written with qm:: to keep the two apart. The
  // card does not own the row: it belongs to a dictionary that TableData::Reset destroys along
  // with the card's own.
  const qm::TableStatIncreaseData* TableStatIncreaseData = nullptr;
  const qm::TableStatViewData* TableStatViewData = nullptr;
  eCardType card_type = eCardType::None;
  eGradeType grade_type = eGradeType::None;
  eRoleType role_type = eRoleType::None;
  eCardDeckType deck_type = eCardDeckType::None;
  eSlingType sling_type = eSlingType::None;  // of the Character row, character cards only

  // Needs the whole TableData because it looks up three stat tables and, for a character card, the
  // Character table. Those tables must therefore never need the Card table while they are built.
  TableCardData(const TableRow& row, TableData& tables);

  // Of the Stat row (0 / false without one).
  float GetValue(eStatType type) const;
  // Separates the two meanings of a 0 from GetValue: with no Stat row this is false, while a value
  // stored as 0 can still be present.
  bool HasValue(eStatType type) const;
  // Of the StatIncrease row (0 / false without one).
  float GetIncreaseValue(eStatType type) const;
  // Reads the same StatIncrease row as GetIncreaseValue, but through its rate accessor, so the two
  // results are not interchangeable.
  float GetIncreaseValueRate(eStatType type) const;
  bool HasIncreaseValue(eStatType type) const;

 private:
  // Copies the Character row's sling type into the card and its Stat row.
  void SetSlingType(TableData& tables);
};

// One row covers all four grades of a level, with a card, gold and exp column for each. Another
// grade would need three more members, their entries in Fields and a case in CostOf.
struct CardLevelRecord : TableRecord {
  static constexpr std::string_view kSchema = "CardLevel";
  int level = 0;
  int cost_card_normal = 0, cost_card_rare = 0, cost_card_unique = 0, cost_card_legend = 0;
  int cost_gold_normal = 0, cost_gold_rare = 0, cost_gold_unique = 0, cost_gold_legend = 0;
  int reward_exp_normal = 0, reward_exp_rare = 0, reward_exp_unique = 0, reward_exp_legend = 0;

  CardLevelRecord() = default;
  explicit CardLevelRecord(const TableRow& row) { ReadColumns(row, *this); }
  // Twelve of the names differ only in amount and grade, and all the members are ints, so a
  // swapped pair would compile and quietly exchange two grades' costs.
  template <class F>
  void Fields(F& f) {
    f("level", level);
    f("cost_card_normal", cost_card_normal), f("cost_card_rare", cost_card_rare);
    f("cost_card_unique", cost_card_unique), f("cost_card_legend", cost_card_legend);
    f("cost_gold_normal", cost_gold_normal), f("cost_gold_rare", cost_gold_rare);
    f("cost_gold_unique", cost_gold_unique), f("cost_gold_legend", cost_gold_legend);
    f("reward_exp_normal", reward_exp_normal), f("reward_exp_rare", reward_exp_rare);
    f("reward_exp_unique", reward_exp_unique), f("reward_exp_legend", reward_exp_legend);
  }
};

// The three columns of one grade at one level; all 0 for a grade outside Normal to Legend.
struct CardLevelCost {
  // The order of these members matters: CostOf fills them by position as cards, gold, exp, and
  // since all are ints a reordering would compile and mix up the amounts.
  int cards = 0;
  int gold = 0;
  int exp = 0;
};

// Takes a TableData only to share the constructor shape of the other row types; it has no links to
// resolve.
struct TableCardLevelData : CardLevelRecord {
  using Record = CardLevelRecord;
  TableCardLevelData(const TableRow& row, TableData&) : CardLevelRecord(row) {}
  // Returns a copy, so the result stays usable after the row is gone.
  CardLevelCost CostOf(eGradeType grade) const;
};

// Text form of a Character row. Cards reach it through card_key, and sling_type and
// attack_motion_type are parsed in TableCharacterData.
struct CharacterRecord : TableRecord {
  static constexpr std::string_view kSchema = "Character";
  bool is_sling_dust_effect = false;
  float resource_scale = 0;
  float hud_point_y = 0;
  std::string sling_type, attack_motion_type, attack_action_key, sling_enter_action_key, sling_attack_action_key1;
  std::string sling_end_action_key, dead_action_key, hit_action_key, kill_action_key, resource_key;
  std::string skin_holder_name, skin_weapon_name, battle_ability_desc_localize_key, sling_ability_desc_localize_key;
  Vector2 shot_point, head_point, floor_point;

  CharacterRecord() = default;
  explicit CharacterRecord(const TableRow& row) { ReadColumns(row, *this); }
  // Only sling_type and attack_motion_type carry an enum table; the action, resource and
  // description keys are plain text.
  template <class F>
  void Fields(F& f) {
    f("is_sling_dust_effect", is_sling_dust_effect), f("resource_scale", resource_scale);
    f("hud_point_y", hud_point_y), f("sling_type", sling_type, &EnumTableOf<eSlingType>());
    f("attack_motion_type", attack_motion_type, &EnumTableOf<eAttackMotionType>());
    f("attack_action_key", attack_action_key), f("sling_enter_action_key", sling_enter_action_key);
    f("sling_attack_action_key1", sling_attack_action_key1), f("sling_end_action_key", sling_end_action_key);
    f("dead_action_key", dead_action_key), f("hit_action_key", hit_action_key);
    f("kill_action_key", kill_action_key), f("resource_key", resource_key);
    f("skin_holder_name", skin_holder_name), f("skin_weapon_name", skin_weapon_name);
    f("battle_ability_desc_localize_key", battle_ability_desc_localize_key);
    f("sling_ability_desc_localize_key", sling_ability_desc_localize_key);
    f("shot_point", shot_point), f("head_point", head_point), f("floor_point", floor_point);
  }
};

// The two enums hide the text columns of the same names. A card reads sling_type from here, so it
// gets the parsed value and not the string.
struct TableCharacterData : CharacterRecord {
  using Record = CharacterRecord;
  eSlingType sling_type = eSlingType::None;
  eAttackMotionType attack_motion_type = eAttackMotionType::None;

  // The base is initialised first, so the text columns are filled before the two enums are parsed
  // from them.
  TableCharacterData(const TableRow& row, TableData&);
};

// target_type has no enum table in Fields, so it is handled as free text like the keys and stays a
// string in TableSkillData as well.
struct SkillRecord : TableRecord {
  static constexpr std::string_view kSchema = "Skill";
  std::string target_type, action_key, kill_action_key, skill_effect_desc_localize_key, resource_key;
  Vector2 floor_point;

  SkillRecord() = default;
  explicit SkillRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("target_type", target_type), f("action_key", action_key), f("kill_action_key", kill_action_key);
    f("skill_effect_desc_localize_key", skill_effect_desc_localize_key), f("resource_key", resource_key);
    f("floor_point", floor_point);
  }
};

struct TableSkillData : SkillRecord {
  using Record = SkillRecord;
  // Nothing to parse or link, so the row is the record as read.
  TableSkillData(const TableRow& row, TableData&) : SkillRecord(row) {}
};

}  // namespace qm
