/*
 * Advances scaled and unscaled time by one frame's duration, and measures that duration with a
 * steady clock that can sleep to hold a frame rate.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace qm {

void Time::Advance(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  ++frameCount;
  unscaledDeltaTime = realDelta;
  unscaledTime += realDelta;
  // The cap applies before the scale: a 0.5 s stall at timeScale 2 gives 1/3 * 2 = 0.67 s, while
  // the unscaled values keep 0.5. A negative scale counts as 0.
  deltaTime = std::min(realDelta, maximumDeltaTime) * double(std::max(timeScale, 0.0f));
  time += deltaTime;
}

namespace {

class RealFrameClock : public FrameClock {
 public:
  double NextDelta(int targetFrameRate) override {
    using Clock = std::chrono::steady_clock;
    if (targetFrameRate > 0) {
      auto frame = std::chrono::duration<double>(1.0 / targetFrameRate);
      auto due = last_ + std::chrono::duration_cast<Clock::duration>(frame);
      if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    // Read again after the sleep, so oversleeping is part of the delta.
    auto now = Clock::now();
    double delta = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // The first call reports a nominal 1/60 s in place of the time since construction.
    return first_ ? (first_ = false, 1.0 / 60.0) : delta;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  bool first_ = true;
};

}  // namespace

std::unique_ptr<FrameClock> MakeRealFrameClock() { return std::make_unique<RealFrameClock>(); }

}  // namespace qm
