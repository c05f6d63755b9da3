// The game clock UtilTime::Now, which every timer, daily reset and time stamp
// reads: the server-anchored time, plus the offset stored in the profile
// when it was made (the device's offset from UTC then, so midnight stays that
// zone's midnight), plus a developer offset only the developer tools change.
// The server clock and the profile bind themselves here; unbound, the server
// time counts from 1970-01-01 by the run time alone and the stored offset is 0.
#pragma once

#include <cstdint>

#include "foundation/date_time.h"

namespace qm {

// Milliseconds since 1970-01-01 00:00:00 UTC, not movable by the device clock.
class IServerClock {
 public:
  virtual ~IServerClock() = default;
  virtual uint64_t ServerTimeMilliseconds() const = 0;
};

// The profile's stored offset, a duration.
class IStoredTimeOffset {
 public:
  virtual ~IStoredTimeOffset() = default;
  virtual SerializeDateTime LocalTimeOffset() const = 0;
};

// A fixed stored offset: the stand-in until the profile binds its own.
class FixedTimeOffset : public IStoredTimeOffset {
 public:
  explicit FixedTimeOffset(TimeSpan offset = {}) : offset_(offset.Ticks) {}
  SerializeDateTime LocalTimeOffset() const override { return offset_; }
  void Set(TimeSpan offset) { offset_ = SerializeDateTime(offset.Ticks); }

 private:
  SerializeDateTime offset_;
};

class UtilTime {
 public:
  // Computed afresh at every call.
  static DateTime Now();
  // The developer offset: zero at start, lost when the run ends.
  static TimeSpan Offset();
  static void AddOffset(TimeSpan span);
  static void SubOffset(TimeSpan span);

  // Bindings of the running engine; null unbinds. The bound objects must
  // outlive the binding (their owners unbind when they go).
  static void BindServerClock(const IServerClock* clock);
  static void BindStoredOffset(const IStoredTimeOffset* offset);
  static const IServerClock* ServerClock();
};

}  // namespace qm
