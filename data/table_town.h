// The five town buildings (Tavrendel) and their levels: price, build time,
// the values a level grants and the conditions it needs. The town records and
// the building popups read them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/table_record.h"

namespace qm {

class TableData;

struct TavrendelRecord : TableRecord {
  static constexpr std::string_view kSchema = "Tavrendel";
  std::string tavrendel_type, name_key, desk_key, sprite_symbol;

  TavrendelRecord() = default;
  explicit TavrendelRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("tavrendel_type", tavrendel_type, &EnumTableOf<eTavrendelType>()), f("name_key", name_key);
    f("desk_key", desk_key), f("sprite_symbol", sprite_symbol);
  }
};

struct TableTavrendelData : TavrendelRecord {
  using Record = TavrendelRecord;
  eTavrendelType tavrendel_type = eTavrendelType::None;

  TableTavrendelData(const TableRow& row, TableData&)
      : TavrendelRecord(row), tavrendel_type(ParseEnum<eTavrendelType>(TavrendelRecord::tavrendel_type)) {}
};

struct TavrendelLevelRecord : TableRecord {
  static constexpr std::string_view kSchema = "TavrendelLevel";
  int level = 0;
  int level_up_price = 0;
  float level_up_minute = 0;
  std::string tavrendel_type, sprite_name;
  TableList<float> value_list, condition_value_list;
  TableList<std::string> value_type_list, condition_type_list;

  TavrendelLevelRecord() = default;
  explicit TavrendelLevelRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("level", level), f("level_up_price", level_up_price), f("level_up_minute", level_up_minute);
    f("tavrendel_type", tavrendel_type, &EnumTableOf<eTavrendelType>()), f("sprite_name", sprite_name);
    f("value_list", value_list), f("condition_value_list", condition_value_list);
    f("value_type_list", value_type_list, &EnumTableOf<eTavrendelValueType>());
    f("condition_type_list", condition_type_list, &EnumTableOf<eTavrendelConditionType>());
  }
};

struct TableTavrendelLevelData : TavrendelLevelRecord {
  using Record = TavrendelLevelRecord;
  eTavrendelType tavrendel_type = eTavrendelType::None;
  // In column order; a repeated type is kept again.
  std::vector<std::pair<eTavrendelValueType, float>> valueList;
  std::vector<std::pair<eTavrendelConditionType, float>> conditionList;  // thresholds rounded to whole numbers

  TableTavrendelLevelData(const TableRow& row, TableData&);
};

}  // namespace qm
