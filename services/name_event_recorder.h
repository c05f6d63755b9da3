// What a stand-in front that takes event names only keeps: the names it
// received, the latest kKeptEvents of a long run, optionally echoed to the log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

class NameEventRecorder {
 public:
  static constexpr size_t kKeptEvents = 1000;
  std::vector<std::string> events;  // the names received, in order
  bool echo = false;                // also write each event to the log

 protected:
  explicit NameEventRecorder(std::string_view label) : label_(label) {}
  void Record(std::string_view name);

 private:
  std::string_view label_;  // "social", "attribution": names the echo
};

}  // namespace qm
