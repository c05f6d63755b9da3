// One analytics event before it is sent: a key of the log-event table, its
// typed parameters and an optional name and number suffix. Senders make one
// with Create, fill it with the chained setters and hand it to LogManager;
// a sender that keeps a record (a popup's multiplier record) owns it.
// Records come from one pool shared by the whole run: a std::unique_ptr of a
// record gives it back to the pool when it lets go, on any thread. Hold
// records only where this header is included, so every holder returns them.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/log_parameter.h"

namespace qm {
class LogData;
}  // namespace qm

// Letting go of a record returns it to the pool instead of freeing it.
template <>
struct std::default_delete<qm::LogData> {
  constexpr default_delete() noexcept = default;
  void operator()(qm::LogData* record) const noexcept;
};

namespace qm {

class LogData {
 public:
  // A record from the pool, reset (no suffixes, no parameters, not disposed).
  static std::unique_ptr<LogData> Create(std::string_view key);
  // A pooled copy: the same key, suffixes and parameters (in a list of its own).
  static std::unique_ptr<LogData> Create(const LogData& other);
  // Gives the record back to the pool now (the same as letting it go).
  static void Remove(std::unique_ptr<LogData> record) { record.reset(); }
  // Records waiting in the pool.
  static int PoolCount();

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
  // nothing. The record goes back to the pool when its owner lets it go.
  void Dispose();
  bool IsDispose() const { return isDispose; }

  std::string key;
  std::vector<LogParameterPtr> parameterList;
  int num = -1;       // number suffix; -1 = none
  std::string name;   // name suffix; "" = none
  bool isDispose = false;

 private:
  friend struct std::default_delete<LogData>;
  // Releases the parameters and queues the record for its next Create.
  static void ReturnToPool(LogData* record);
};

}  // namespace qm
