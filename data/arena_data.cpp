#include "data/arena_data.h"

#include "data/table_data.h"

namespace qm {

const qm::TableArenaData* ArenaData::TableArenaData() const { return TableData::GetTableArenaData(Key); }

}  // namespace qm
