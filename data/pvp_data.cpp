#include "data/pvp_data.h"

#include "data/table_data.h"

namespace qm {

const qm::TablePvPTierData* PvPData::TablePvPTierData() const { return TableData::GetTablePvPTierData(Key); }

}  // namespace qm
