// The social SDK's side of analytics: it receives every event's name, without
// parameters. LogManager sends to it when one is set; LocalSocialFront stands
// in where no SDK runs and keeps what it received.
#pragma once

#include <string_view>

#include "services/name_event_recorder.h"

namespace qm {

class ISocialFront {
 public:
  virtual ~ISocialFront() = default;
  // An app event of that name (no value to sum, no parameters).
  virtual void SendEvent(std::string_view name) = 0;
};

class LocalSocialFront : public ISocialFront, public NameEventRecorder {
 public:
  LocalSocialFront() : NameEventRecorder("social") {}
  void SendEvent(std::string_view name) override { Record(name); }
};

}  // namespace qm
