// The collection's items besides cards: artifacts (Rune rows) and their
// upgrade steps, card skins and their upgrades, and the trophy shop's buffs.
// The collection records, the battle and the town screens read them.
#pragma once

#include <string>

#include "data/table_record.h"

namespace qm {

// The constructors here take a TableData but leave it unnamed, so the declaration is enough and
// this header does not need table_data.h.
class TableData;

// Text form of a Rune row; grade_type and effect_bone stay strings until TableRuneData parses
// them.
struct RuneRecord : TableRecord {
  static constexpr std::string_view kSchema = "Rune";
  bool is_start_gain = false, effect_overlap = false, is_pvp = false;
  int index = 0, sort_index = 0, unlock_artifact_level = 0, max_level = 0;
  float default_value = 0, incrace_value = 0;
  std::string name, grade_type, check_overlap, name_key, desc_key, concept_key, sprite_name, effect_name, effect_bone;

  RuneRecord() = default;
  explicit RuneRecord(const TableRow& row) { ReadColumns(row, *this); }
  // grade_type and effect_bone are tied to enum name tables. check_overlap is not, so it stays
  // text in TableRuneData too.
  template <class F>
  void Fields(F& f) {
    f("is_start_gain", is_start_gain), f("effect_overlap", effect_overlap), f("is_pvp", is_pvp);
    f("index", index), f("sort_index", sort_index), f("unlock_artifact_level", unlock_artifact_level);
    f("max_level", max_level), f("default_value", default_value), f("incrace_value", incrace_value);
    f("name", name), f("grade_type", grade_type, &EnumTableOf<eGradeType>()), f("check_overlap", check_overlap);
    f("name_key", name_key), f("desc_key", desc_key), f("concept_key", concept_key);
    f("sprite_name", sprite_name), f("effect_name", effect_name);
    f("effect_bone", effect_bone, &EnumTableOf<eActorPointType>());
  }
};

// Its grade_type and effect_bone hide the strings of the same names, so code holding a
// TableRuneData sees enums, while a RuneRecord reference still gives the text.
struct TableRuneData : RuneRecord {
  using Record = RuneRecord;
  eGradeType grade_type = eGradeType::None;
  // The Center default does not decide the outcome: the constructor names this member in its
  // initialiser list, so the value comes from ParseEnum.
  eActorPointType effect_bone = eActorPointType::Center;

  // The base is built first, so its strings are ready. They must be qualified with RuneRecord::,
  // because the bare name inside each initialiser would mean the enum being initialised.
  TableRuneData(const TableRow& row, TableData&)
      : RuneRecord(row),
        grade_type(ParseEnum<eGradeType>(RuneRecord::grade_type)),
        effect_bone(ParseEnum<eActorPointType>(RuneRecord::effect_bone)) {}
};

// Found by its level column through TableData::GetTableRuneLevelData, which returns the first
// match, so a second row with the same level would never be returned there.
struct RuneLevelRecord : TableRecord {
  static constexpr std::string_view kSchema = "RuneLevel";
  int level = 0;
  int cost_gold = 0;
  float reward_atk = 0;
  float upgrade_time = 0;  // seconds

  RuneLevelRecord() = default;
  explicit RuneLevelRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("level", level), f("cost_gold", cost_gold), f("reward_atk", reward_atk), f("upgrade_time", upgrade_time);
  }
};

struct TableRuneLevelData : RuneLevelRecord {
  using Record = RuneLevelRecord;
  TableRuneLevelData(const TableRow& row, TableData&) : RuneLevelRecord(row) {}
};

// Text form of a Skin row. stat_bonus_type and price_type are kept as strings, and price is a
// float whatever the price type.
struct SkinRecord : TableRecord {
  static constexpr std::string_view kSchema = "Skin";
  int unlock_skin_level = 0;
  float stat_default_value = 0, stat_bonus_increase = 0, stat_bonus_increase_rate = 0, price = 0;
  std::string card_key, name_key, desc_key, log_name, sprite_name, resource_key, stat_bonus_type, price_type, inapp_key;

  SkinRecord() = default;
  explicit SkinRecord(const TableRow& row) { ReadColumns(row, *this); }
  // Visits the columns in the order written; only stat_bonus_type and price_type come with an enum
  // table to match their text against.
  template <class F>
  void Fields(F& f) {
    f("unlock_skin_level", unlock_skin_level), f("stat_default_value", stat_default_value);
    f("stat_bonus_increase", stat_bonus_increase), f("stat_bonus_increase_rate", stat_bonus_increase_rate);
    f("price", price), f("card_key", card_key), f("name_key", name_key), f("desc_key", desc_key);
    f("log_name", log_name), f("sprite_name", sprite_name), f("resource_key", resource_key);
    f("stat_bonus_type", stat_bonus_type, &EnumTableOf<eStatType>());
    f("price_type", price_type, &EnumTableOf<ePriceType>()), f("inapp_key", inapp_key);
  }
};

// Adds the parsed enums and one flag worked out from them, so readers need not repeat the price
// test.
struct TableSkinData : SkinRecord {
  using Record = SkinRecord;
  eStatType stat_bonus_type = eStatType::None;
  ePriceType price_type = ePriceType::None;
  // Sold by no price: never locked by the workshop level, marked limited while not owned.
  bool is_limited_edition = false;

  // Members are initialised in the order they are declared, not in the order of this list.
  // is_limited_edition reads price_type, so it must stay declared after it; moved above, it would
  // test a value not yet set. A price_type that parses to None gives true, and any other gives
  // false.
  TableSkinData(const TableRow& row, TableData&)
      : SkinRecord(row),
        stat_bonus_type(ParseEnum<eStatType>(SkinRecord::stat_bonus_type)),
        price_type(ParseEnum<ePriceType>(SkinRecord::price_type)),
        is_limited_edition(price_type == ePriceType::None) {}
};

// Looked up by the level column, with the first match winning, just like RuneLevel rows. Gold is a
// whole number while the scroll cost is a float, so code that adds or compares them needs a
// conversion.
struct SkinLevelRecord : TableRecord {
  static constexpr std::string_view kSchema = "SkinLevel";
  int level = 0;
  int cost_gold = 0;
  float reward_hp = 0;
  float cost_skin_scroll = 0;

  SkinLevelRecord() = default;
  explicit SkinLevelRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("level", level), f("cost_gold", cost_gold), f("reward_hp", reward_hp), f("cost_skin_scroll", cost_skin_scroll);
  }
};

struct TableSkinLevelData : SkinLevelRecord {
  using Record = SkinLevelRecord;
  TableSkinLevelData(const TableRow& row, TableData&) : SkinLevelRecord(row) {}
};

// Carries the same default, increase and increase rate columns as a skin, and likewise names the
// stat they apply to as text.
struct BuffRecord : TableRecord {
  static constexpr std::string_view kSchema = "Buff";
  float stat_default_value = 0, stat_bonus_increase = 0, stat_bonus_increase_rate = 0;
  std::string name_key, desc_key, log_name, sprite_name, stat_bonus_type;

  BuffRecord() = default;
  explicit BuffRecord(const TableRow& row) { ReadColumns(row, *this); }
  // stat_bonus_type is checked against the same enum table as a skin's, so both tables must use
  // the same stat names.
  template <class F>
  void Fields(F& f) {
    f("stat_default_value", stat_default_value), f("stat_bonus_increase", stat_bonus_increase);
    f("stat_bonus_increase_rate", stat_bonus_increase_rate), f("name_key", name_key), f("desc_key", desc_key);
    f("log_name", log_name), f("sprite_name", sprite_name);
    f("stat_bonus_type", stat_bonus_type, &EnumTableOf<eStatType>());
  }
};

// Hides the text stat_bonus_type with the parsed enum; the amounts are used as the record holds
// them.
struct TableBuffData : BuffRecord {
  using Record = BuffRecord;
  eStatType stat_bonus_type = eStatType::None;

  // Parses from the base's string, which is filled before this member is initialised.
  TableBuffData(const TableRow& row, TableData&)
      : BuffRecord(row), stat_bonus_type(ParseEnum<eStatType>(BuffRecord::stat_bonus_type)) {}
};

}  // namespace qm
