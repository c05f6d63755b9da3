// One analytics event before it is sent: a key of the log-event table, its
// typed parameters and an optional name and number suffix. Senders make one
// with Create, fill it with the chained setters and hand it to LogManager;
// a sender that keeps a record (a popup's multiplier record) owns it.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/log_parameter.h"

namespace qm {

class LogData {
 public:
  static std::unique_ptr<LogData> Create(std::string_view key);
  // A copy: the same key, suffixes and parameters (in a list of its own).
  static std::unique_ptr<LogData> Create(const LogData& other);

  LogData& SetNumber(int number);
  LogData& SetName(std::string_view name);
  // Replace the parameter list with the one parameter or the list given.
  LogData& SetParameters(LogParameterPtr parameter);
  LogData& SetParameters(std::vector<LogParameterPtr> parameters);
  LogData& SetParameters(std::initializer_list<LogParameterPtr> parameters);
  LogData& AddParametor(LogParameterPtr parameter);
  // At `index`, clamped to the list's end.
  LogData& InsertParametor(size_t index, LogParameterPtr parameter);

  const std::vector<LogParameterPtr>& GetParametorList() const { return parameterList; }
  int GetNumber() const { return num; }
  const std::string& GetName() const { return name; }
  const std::string& Key() const { return key; }
  // The row of the key in the running game's tables; null when there is none.
  const qm::TableLogEventData* TableLogEventData() const;
  // The row's `logName`; "" without a row.
  std::string LogName() const;

  // Releases the parameters; a disposed record sends nothing. Later calls do
  // nothing. The owner still frees the record itself.
  void Dispose();
  bool IsDispose() const { return isDispose; }

  std::string key;
  std::vector<LogParameterPtr> parameterList;
  int num = -1;       // number suffix; -1 = none
  std::string name;   // name suffix; "" = none
  bool isDispose = false;
};

}  // namespace qm
