#include "services/log_data.h"

#include <algorithm>

#include "data/table_data.h"

namespace qm {

std::unique_ptr<LogData> LogData::Create(std::string_view key) {
  auto record = std::make_unique<LogData>();
  record->key = std::string(key);
  return record;
}

std::unique_ptr<LogData> LogData::Create(const LogData& other) {
  auto record = std::make_unique<LogData>(other);
  record->isDispose = false;
  return record;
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
  parameterList.insert(parameterList.begin() + std::ptrdiff_t(std::min(index, parameterList.size())),
                       std::move(parameter));
  return *this;
}

const TableLogEventData* LogData::TableLogEventData() const { return TableData::GetTableLogEventData(key); }

std::string LogData::LogName() const {
  const qm::TableLogEventData* row = TableLogEventData();
  return row ? row->logName : std::string();
}

void LogData::Dispose() {
  if (isDispose) return;
  isDispose = true;
  parameterList.clear();
  parameterList.shrink_to_fit();
}

}  // namespace qm
