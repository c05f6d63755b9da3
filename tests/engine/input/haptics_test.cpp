// Haptic requests are recorded in order with their values kept in range.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/haptics.h"

namespace qm {
namespace {

TEST(HapticsTest, RecordsCallsInOrderClamped) {
  Haptics haptics;
  haptics.PlayContinuous(0.5f, 0.7f, 1.0);
  haptics.PlaySoftImpact();
  haptics.PlayContinuous(2.0f, -1.0f, -3.0);
  EXPECT_EQ(haptics.calls(), (std::vector<HapticCall>{
                                 {HapticKind::Continuous, 0.5f, 0.7f, 1.0},
                                 {HapticKind::SoftImpact, 0, 0, 0},
                                 {HapticKind::Continuous, 1.0f, 0.0f, 0.0},
                             }));
  haptics.ClearCalls();
  EXPECT_TRUE(haptics.calls().empty());
}

}  // namespace
}  // namespace qm
