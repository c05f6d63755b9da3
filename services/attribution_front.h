// The install-attribution SDK's side of analytics: it receives every event's
// name with an empty value map. LogManager sends to it when one is set;
// LocalAttributionFront stands in where no SDK runs and keeps what it received.
#pragma once

#include <string_view>

#include "services/name_event_recorder.h"

namespace qm {

class IAttributionFront {
 public:
  virtual ~IAttributionFront() = default;
  virtual void SendEvent(std::string_view name) = 0;
};

class LocalAttributionFront : public IAttributionFront, public NameEventRecorder {
 public:
  LocalAttributionFront() : NameEventRecorder("attribution") {}
  void SendEvent(std::string_view name) override { Record(name); }
};

}  // namespace qm
