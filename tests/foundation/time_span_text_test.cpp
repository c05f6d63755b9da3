// Countdown texts: every colon form and the word form's unit rules.
#include "foundation/time_span_text.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/text_lookup.h"

namespace qm {
namespace {

using F = eTimeSpanFlag;

// Gives each unit key one short word so the expected texts can be written by hand. A key outside
// the list goes to TextLookup::NotFound.
struct Words : ITextLookup {
  std::string Localize(std::string_view key) const override {
    if (key == "Localize_TimeSpan_1") return "d";
    if (key == "Localize_TimeSpan_2") return "h";
    if (key == "Localize_TimeSpan_3") return "m";
    if (key == "Localize_TimeSpan_4") return "s";
    if (key == "Localize_TimeSpan_5") return "left";
    if (key == "Localize_TimeSpan_DayColon") return "{0} Day {1}";
    return TextLookup::NotFound(key);
  }
};

class TimeSpanWordsTest : public ::testing::Test {
 protected:
  // The lookup is bound by address, so words has to stay alive for as long as a text is being
  // formatted.
  void SetUp() override { TextLookup::Bind(&words); }
  Engine engine;
  Words words;
};

TEST_F(TimeSpanWordsTest, ColonForms) {
  TimeSpan long_ = TimeSpan::Of(1, 2, 3, 4);
  TimeSpan short_ = TimeSpan::Of(0, 0, 5, 6);
  struct Case {
    TimeSpan span;
    // The bits add up as Second 1, Minute 2, Hour 4 and Day 8, so 6 asks for hours and minutes.
    int mask;
    const char* want;
  } cases[] = {
      {long_, 15, "1 Day 02:03:04"},
      {long_, 7, "02:03:04"},
      {long_, 6, "02:03"},
      {long_, 3, "03:04"},
      {long_, 1, "04"},
      {long_, F::All, "1 Day 02:03:04"},
      {long_, 14, "02:03"},  // Day|Hour|Minute takes the Hour|Minute rule
      {long_, 12, ""},
      {long_, 0, ""},
      {short_, 15, "00:05:06"},
      {short_, 6, "05:06"},
      {TimeSpan::FromSeconds(-65), 3, "01:05"},
      {TimeSpan::Of(12, 0, 0, 0), 15, "12 Day 00:00:00"},
  };
  // A span without days drops the day part even under mask 15. A span without hours turns mask 6
  // into minutes and seconds, giving "05:06". The sign is lost, so -65 s reads "01:05".
  for (const Case& c : cases) EXPECT_EQ(TimeSpanExtensions::ToStringColon(c.span, c.mask), c.want) << c.mask;
  EXPECT_EQ(TimeSpanExtensions::ToStringColon(long_), "02:03:04") << "Hour|Minute|Second by default";
}

TEST_F(TimeSpanWordsTest, ColonDayFormIsTheLocalisedOne) {
  struct German : ITextLookup {
    std::string Localize(std::string_view key) const override {
      return key == "Localize_TimeSpan_DayColon" ? "{0} T {1}" : TextLookup::NotFound(key);
    }
  } german;
  TextLookup::Bind(&german);
  EXPECT_EQ(TimeSpanExtensions::ToStringColon(TimeSpan::Of(3, 1, 0, 9), 15), "3 T 01:00:09");
  // The german lookup is local to this test, so the fixture's words are bound again before it goes
  // out of scope.
  TextLookup::Bind(&words);
}

TEST_F(TimeSpanWordsTest, WordForms) {
  TimeSpan span = TimeSpan::Of(0, 2, 0, 5);
  // Remain is left out of this mask, so its rows never end in "left".
  int dhms = F::Day | F::Hour | F::Minute | F::Second;
  struct Case {
    TimeSpan span;
    // A units value of 0 sets no limit and skips zero parts: 2 h 0 m 5 s gives "2 h 5 s". A limit
    // of 2 counts from the first non-zero unit and keeps zeros, giving "2 h 0 m".
    int mask, units;
    const char* want;
  } cases[] = {
      {span, dhms, 0, "2 h 5 s"},
      {span, dhms, 2, "2 h 0 m"},
      {span, dhms, 1, "2 h"},
      {TimeSpan(), F::All, 0, " left"},
      {TimeSpan::Of(3, 4, 0, 0), F::Day | F::Minute, 0, "3 d"},
      {TimeSpan::Of(0, 0, 0, 9), F::Second | F::Remain, 1, "9 s left"},
      {TimeSpan::FromSeconds(-65), dhms, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeSpanExtensions::ToString(c.span, c.mask, c.units), c.want);
}

// Runs without the fixture, so this test binds no Words. The number is still written, and the
// marker takes the place of the unit word.
TEST(TimeSpanTextLookupTest, AMissingWordShowsTheMissingTextMarker) {
  Engine engine;
  EXPECT_EQ(TimeSpanExtensions::ToString(TimeSpan::Of(0, 0, 0, 3), F::Second, 0), "3 Localize_TimeSpan_4 Not Find");
}

}  // namespace
}  // namespace qm
