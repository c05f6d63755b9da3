/*
 * Lends analytics records from a pool and takes them back through the unique_ptr deleter. Create
 * resets a pooled record and fills it, the setters return the record so calls can be chained, and
 * letting the pointer go releases the parameters and queues the object again. A raw pointer to a
 * record must not outlive its owner, because the same object may next carry another event.
 */
#include "services/log_data.h"

#include <algorithm>

#include "data/table_data.h"
#include "foundation/object_pool.h"

void std::default_delete<qm::LogData>::operator()(qm::LogData* record) const noexcept {
  qm::LogData::ReturnToPool(record);
}

namespace qm {
namespace {

// Never destroyed: its queued records would return to it while it went, and
// a record let go during exit still has somewhere to go.
ObjectPool<LogData>& Pool() {
  static ObjectPool<LogData>* pool = new ObjectPool<LogData>();
  return *pool;
}

// A pooled record as new: every field of its last use is reset.
std::unique_ptr<LogData> Take() {
  std::unique_ptr<LogData> record = Pool().Spawn();
  record->parameterList.clear();
  record->num = -1;
  record->name.clear();
  record->isDispose = false;
  return record;
}

}  // namespace

std::unique_ptr<LogData> LogData::Create(std::string_view key) {
  std::unique_ptr<LogData> record = Take();
  // Take leaves the previous key in place, so both forms of Create have to set it.
  record->key.assign(key.data(), key.size());
  return record;
}

std::unique_ptr<LogData> LogData::Create(const LogData& other) {
  std::unique_ptr<LogData> record = Take();
  record->key = other.key;
  // Copies the pointers, so both records share the parameter objects. The disposed flag is not
  // copied: a copy of a disposed record can be sent, but has no parameters.
  record->parameterList = other.parameterList;
  record->num = other.num;
  record->name = other.name;
  return record;
}

int LogData::PoolCount() { return Pool().Count(); }

void LogData::ReturnToPool(LogData* record) {
  if (!record) return;
  // Done before queuing, so an idle record keeps no parameters alive.
  record->Dispose();
  Pool().Despawn(std::unique_ptr<LogData>(record));
}

LogData& LogData::SetNumber(int number) {
  num = number;
  return *this;
}

LogData& LogData::SetName(std::string_view text) {
  name = std::string(text);
  return *this;
}

LogData& LogData::SetParameters(LogParameterPtr parameter) {
  parameterList.clear();
  parameterList.push_back(std::move(parameter));
  return *this;
}

LogData& LogData::SetParameters(std::vector<LogParameterPtr> parameters) {
  parameterList = std::move(parameters);
  return *this;
}

LogData& LogData::SetParameters(std::initializer_list<LogParameterPtr> parameters) {
  parameterList.assign(parameters.begin(), parameters.end());
  return *this;
}

LogData& LogData::AddParametor(LogParameterPtr parameter) {
  parameterList.push_back(std::move(parameter));
  return *this;
}

LogData& LogData::InsertParametor(size_t index, LogParameterPtr parameter) {
  // Index 5 in a list of 2 becomes 2 and appends; without the clamp the iterator would run past
  // the end.
  parameterList.insert(parameterList.begin() + std::ptrdiff_t(std::min(index, parameterList.size())),
                       std::move(parameter));
  return *this;
}

const TableLogEventData* LogData::TableLogEventData() const { return TableData::GetTableLogEventData(key); }

std::string LogData::LogName() const {
  const qm::TableLogEventData* row = TableLogEventData();
  return row ? row->logName : std::string();
}

// Key, name and number stay readable afterwards; only the parameters go. The flag holds until Take
// clears it for the next use.
void LogData::Dispose() {
  if (isDispose) return;
  isDispose = true;
  parameterList.clear();
}

}  // namespace qm
