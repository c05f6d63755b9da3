/*
 * Builds a building level's typed value and condition lists by pairing each type text with the
 * number at the same position.
 */
#include "data/table_town.h"

#include "foundation/util_level.h"

namespace qm {

TableTavrendelLevelData::TableTavrendelLevelData(const TableRow& row, TableData&)
    : TavrendelLevelRecord(row), tavrendel_type(ParseEnum<eTavrendelType>(TavrendelLevelRecord::tavrendel_type)) {
  if (value_type_list) {
    for (size_t i = 0; i < value_type_list->size(); ++i) {
      // The type list decides the length: two types with the single value 5 give 5 and 0, and
      // surplus values are ignored.
      float value = value_list && i < value_list->size() ? (*value_list)[i] : 0.f;
      valueList.emplace_back(ParseEnum<eTavrendelValueType>((*value_type_list)[i]), value);
    }
  }
  if (condition_type_list) {
    for (size_t i = 0; i < condition_type_list->size(); ++i) {
      float value = condition_value_list && i < condition_value_list->size()
                        ? Util::RoundHalfEven((*condition_value_list)[i])
                        : 0.f;
      conditionList.emplace_back(ParseEnum<eTavrendelConditionType>((*condition_type_list)[i]), value);
    }
  }
}

}  // namespace qm
