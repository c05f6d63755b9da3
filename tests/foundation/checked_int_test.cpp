/*
 * Checks the conversion of a double to an int within bounds, one table row at a time. Each row
 * converts the same value twice while a temporary log callback gathers warnings, so the result
 * must repeat but the warning must not. A value past a bound gives that bound and a warning that
 * names the setting.
 */
#include "foundation/checked_int.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace qm {
namespace {

TEST(CheckedIntTest, TruncatesInsideTheRangeAndHoldsAtAndBeyondItsEnds) {
  struct Case {
    double value;
    int min, max;
    int expected;
    bool logged;
  };
  // NaN counts as 0 and then meets the bounds: in the full range it gives 0 without a warning, in
  // 1 to 10 it is raised to 1 and logged.
  const Case cases[] = {
      {7.9, INT_MIN, INT_MAX, 7, false},
      {-7.9, INT_MIN, INT_MAX, -7, false},
      {2147483647.0, INT_MIN, INT_MAX, INT_MAX, false},
      {2147483647.9, INT_MIN, INT_MAX, INT_MAX, false},  // truncates to the largest int itself
      {2147483648.0, INT_MIN, INT_MAX, INT_MAX, true},
      {3e9, INT_MIN, INT_MAX, INT_MAX, true},  // a sound limit written too large
      {-2147483648.0, INT_MIN, INT_MAX, INT_MIN, false},
      {-2147483649.0, INT_MIN, INT_MAX, INT_MIN, true},
      {INFINITY, INT_MIN, INT_MAX, INT_MAX, true},
      {-INFINITY, INT_MIN, INT_MAX, INT_MIN, true},
      {NAN, INT_MIN, INT_MAX, 0, false},
      {-0.5, 0, INT_MAX, 0, false},  // truncation reaches 0 before the bound matters
      {-1.0, 0, INT_MAX, 0, true},
      {NAN, 1, 10, 1, true},
      {10.0, 1, 10, 10, false},
      {11.0, 1, 10, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.min) + " to " + std::to_string(c.max));
    // All rows share one name, so without this reset a warning given for an earlier row could
    // silence this one.
    Log::ResetOnce();
    std::vector<std::string> warnings;
    const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Warning) warnings.emplace_back(text);
    });
    EXPECT_EQ(CheckedInt(c.value, "DefineValue_SOUND_SFX_PLAY_LIMIT", c.min, c.max), c.expected);
    EXPECT_EQ(CheckedInt(c.value, "DefineValue_SOUND_SFX_PLAY_LIMIT", c.min, c.max), c.expected);
    // Removed before the ASSERT, which may leave the test: the callback holds a reference to this
    // row's vector.
    Log::RemoveCallback(id);
    ASSERT_EQ(warnings.size(), c.logged ? 1u : 0u) << "held values are logged once";
    if (c.logged) {
      EXPECT_NE(warnings[0].find("DefineValue_SOUND_SFX_PLAY_LIMIT"), std::string::npos) << warnings[0];
    }
  }
}

}  // namespace
}  // namespace qm
