/*
 * Both lookups go through the virtual Key() on each call; nothing is cached in the parameter
 * itself.
 */
#include "services/log_parameter.h"

#include "data/table_data.h"

namespace qm {

const TableLogParameterData* ILogParameter::TableLogParameterData() const {
  return TableData::GetTableLogParameterData(Key());
}

std::string ILogParameter::Name() const {
  const qm::TableLogParameterData* row = TableLogParameterData();
  return row ? row->name : std::string();
}

}  // namespace qm
