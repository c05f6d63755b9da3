// Vibration requests from the game (sling hits, long presses). There is no
// vibration motor on the desktop, so every request is only recorded: tests
// read the calls back, and a phone backend can later play them.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

enum class HapticKind : uint8_t { Continuous, SoftImpact };

struct HapticCall {
  HapticKind kind = HapticKind::Continuous;
  float intensity = 0;  // 0..1; 0 for impacts
  float sharpness = 0;  // 0..1; 0 for impacts
  double duration = 0;  // seconds; 0 for impacts
  bool operator==(const HapticCall&) const = default;
};

class Haptics {
 public:
  // A steady buzz; intensity and sharpness are clamped to 0..1, a negative
  // duration to 0.
  void PlayContinuous(float intensity, float sharpness, double seconds);
  // One short soft tap.
  void PlaySoftImpact();

  const std::vector<HapticCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  std::vector<HapticCall> calls_;
};

}  // namespace qm
