// The server-anchored clock: a wall-clock time the player cannot move with
// the device's clock. It is anchored once to the server time fetched during
// start-up and from then on advances with the engine's unscaled run time. The
// game clock (UtilTime::Now) reads it. Created on first use, kept for the run.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/date_time.h"
#include "foundation/game_clock.h"
#include "foundation/singleton.h"

namespace qm {

// Where the server time comes from: the backend's realtime database, whose
// timestamp transaction answers milliseconds since 1970-01-01 UTC, or 0 when
// it did not complete. The answer may come at once or on a later frame.
class IServerTimeSource {
 public:
  virtual ~IServerTimeSource() = default;
  virtual void REQTime(std::function<void(int64_t milliseconds)> callback) = 0;
};

// Answers at once with the device's UTC time, as a test build does.
class DeviceServerTimeSource : public IServerTimeSource {
 public:
  void REQTime(std::function<void(int64_t milliseconds)> callback) override;
};

class UnbiasedTime : public MonoSingletonWithCreateDontDestory<UnbiasedTime>, public IServerClock {
 public:
  // Not ready: both fields 0.
  void Initialize();
  // Anchors the server time (ms since 1970 UTC) to the run time now. A time
  // of 0 or less, the answer of a failed request, leaves the clock not ready.
  void SetServerTime(int64_t milliseconds);
  // A server time has been stored, whenever in the run that happened (also
  // in the very first frame, at run time 0).
  bool IsReady() const { return lastNetworkTime != 0; }
  // Run-time milliseconds since the anchor.
  uint64_t timeSinceLastUpdate() const;
  // Now, in ms since 1970-01-01 UTC; before anchoring, the run time alone.
  uint64_t time() const { return lastNetworkTime + timeSinceLastUpdate(); }
  DateTime dateTime() const { return GetDateTime(time()); }
  static DateTime GetDateTime(uint64_t milliseconds);

  // Initialize, ask the source, store its answer, then report IsReady.
  void Anchor(IServerTimeSource& source, std::function<void(bool ready)> done);

  uint64_t ServerTimeMilliseconds() const override { return time(); }

  uint64_t lastUpdatedGameTime = 0;  // run time in whole ms when the server time was stored
  uint64_t lastNetworkTime = 0;      // the server time, ms since 1970-01-01 UTC

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static uint64_t RunMilliseconds();
};

}  // namespace qm
