// Frame time: scaled and unscaled delta and time, frame count and the global
// time scale. One Time per Engine, advanced once per frame from a FrameClock,
// so headless runs step deterministically and faster than real time.
#pragma once

#include <cstdint>
#include <memory>

namespace qm {

struct Time {
  double deltaTime = 0;          // scaled seconds of this frame
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;       // real seconds since start
  double fixedDeltaTime = 0.02;  // scaled seconds per physics step
  double fixedTime = 0;          // scaled time of the last physics step
  double maximumDeltaTime = 1.0 / 3.0;  // longest scaled frame, so a stall cannot explode the simulation
  int64_t frameCount = 0;
  float timeScale = 1;
  int targetFrameRate = 60;
  bool inFixedTimeStep = false;

  // Starts a new frame of `realDelta` seconds.
  void Advance(double realDelta);
};

// Where a frame's real duration comes from.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Real seconds since the previous frame (waits for the target rate when real).
  virtual double NextDelta(int targetFrameRate) = 0;
};

// Every frame lasts exactly 1 / rate seconds: tests and headless runs.
class FixedFrameClock : public FrameClock {
 public:
  explicit FixedFrameClock(double seconds = 1.0 / 60.0) : seconds_(seconds) {}
  double NextDelta(int) override { return seconds_; }
  void SetSeconds(double seconds) { seconds_ = seconds; }

 private:
  double seconds_;
};

// The monotonic wall clock, sleeping to keep the target frame rate: the window.
std::unique_ptr<FrameClock> MakeRealFrameClock();

}  // namespace qm
