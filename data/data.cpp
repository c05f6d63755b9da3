/*
 * Builds the root with its table object ready and no live state yet.
 */
#include "data/data.h"

namespace qm {

Data::Data() : tableData_(std::make_unique<qm::TableData>()) {}
Data::~Data() = default;

}  // namespace qm
