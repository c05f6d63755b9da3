// Time values, the game clock with its offsets, and day numbers.
#include "foundation/game_clock.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace qm {
namespace {

// The server time stands still until a test writes to ms, so clock values can be compared exactly.
struct FixedServer : IServerClock {
  uint64_t ms = 0;
  uint64_t ServerTimeMilliseconds() const override { return ms; }
};

TEST(DateTimeTest, TicksCalendarAndWeekdays) {
  EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).Ticks, kUnixEpochTicks);
  // FromCivil stops at whole seconds. A second has 10,000,000 ticks, so the largest value lies
  // 9,999,999 ticks after 23:59:59.
  EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59).Ticks + 9'999'999, kMaxDateTimeTicks);
  DateTime leap = DateTime::FromCivil(2024, 2, 29, 13, 45, 30);
  EXPECT_EQ(leap.Year(), 2024);
  EXPECT_EQ(leap.Month(), 2);
  EXPECT_EQ(leap.Day(), 29);
  EXPECT_EQ(leap.ToString(), "2024-02-29 13:45:30");
  EXPECT_EQ(DateTime::FromCivil(2024, 3, 1).Day(), 1);
  // Weekdays count from Sunday as 0, so Monday is 1 and Thursday is 4.
  EXPECT_EQ(DateTime().DayOfWeek(), 1) << "1 January 0001 was a Monday";
  EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).DayOfWeek(), 4) << "a Thursday";
  EXPECT_EQ(SerializeDateTime(DateTime::FromCivil(2027, 1, 3)).DayOfWeek(), 0) << "a Sunday";
}

TEST(DateTimeTest, SpansComponentsTruncateTowardZero) {
  TimeSpan span = TimeSpan::Of(1, 2, 3, 4);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  TimeSpan negative = TimeSpan::FromSeconds(-65);
  // The parts carry the sign of the span: -65 seconds is -1 minute and -5 seconds. Rounding down
  // would give -2 minutes instead.
  EXPECT_EQ(negative.Minutes(), -1);
  EXPECT_EQ(negative.Seconds(), -5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
}

TEST(DateTimeTest, OutOfRangeValuesAreHeldAtTheLimit) {
  EXPECT_EQ(DateTime(-5).Ticks, 0);
  EXPECT_EQ((DateTime(kMaxDateTimeTicks) + TimeSpan(10)).Ticks, kMaxDateTimeTicks);
  EXPECT_EQ((DateTime() - TimeSpan(kTicksPerDay)).Ticks, 0);
  // Signed overflow is undefined in C++, so the limit has to be applied without first computing a
  // sum that does not fit.
  EXPECT_EQ((TimeSpan(INT64_MAX) + TimeSpan(1)).Ticks, INT64_MAX);
  // INT64_MIN has no positive counterpart in 64 bits, so its negation is held at INT64_MAX, one
  // tick short of the true size.
  EXPECT_EQ((-TimeSpan(INT64_MIN)).Ticks, INT64_MAX);
  // Year 0 lies before the first representable date, 1 January of year 1, and is therefore held at
  // 0 ticks.
  EXPECT_EQ(DateTime::FromCivil(0, 1, 1).Ticks, 0);
}

TEST(DateTimeTest, SerializeDateTimeArithmeticAndText) {
  SerializeDateTime never;
  // A default record has 0 ticks, which reads as the year 1. That is how an unset stamp looks.
  EXPECT_EQ(DateTime(never).Year(), 1);
  SerializeDateTime nineHours(9 * kTicksPerHour);
  EXPECT_EQ((DateTime::FromCivil(1970, 1, 1) + nineHours).Hour(), 9) << "a record used as a duration";
  SerializeDateTime a(DateTime::FromCivil(2027, 5, 2));
  SerializeDateTime b(DateTime::FromCivil(2027, 5, 1, 12));
  EXPECT_DOUBLE_EQ((a - b).TotalHours(), 12);
  EXPECT_EQ((a + TimeSpan::FromHours(1)).Hour(), 1);
  EXPECT_EQ((a - TimeSpan::FromHours(1)).Day(), 1);
  EXPECT_DOUBLE_EQ((DateTime(a) - b).TotalHours(), 12);
  // Only 12 hours lie between the two, but Days numbers calendar dates, and 1 May at noon and 2
  // May at midnight are one date apart.
  EXPECT_EQ(a.Days() - b.Days(), 1) << "day numbers: a new day has begun";
  EXPECT_DOUBLE_EQ(nineHours.TotalHours(), 9);
  SerializeDateTime parsed;
  ASSERT_TRUE(SerializeDateTime::FromJson(a.ToJson(), parsed));
  EXPECT_EQ(parsed, a);
  EXPECT_EQ(a.ToJson(), "{\"Ticks\":" + std::to_string(a.Ticks) + "}");
  // A wrong key and text that is not JSON both fail and leave the output alone, so parsed still
  // equals a at the end.
  EXPECT_FALSE(SerializeDateTime::FromJson("{\"Tick\":1}", parsed));
  EXPECT_FALSE(SerializeDateTime::FromJson("nonsense", parsed));
  EXPECT_EQ(parsed, a);
}

class GameClockTest : public ::testing::Test {
 protected:
  Engine engine;
  // The clock is given the addresses of these two, so they have to stay alive for as long as a
  // test reads the time.
  FixedServer server;
  FixedTimeOffset stored;
};

TEST_F(GameClockTest, ServerTimePlusStoredOffsetPlusDeveloperOffset) {
  UtilTime::BindServerClock(&server);
  UtilTime::BindStoredOffset(&stored);
  stored.Set(TimeSpan::FromHours(9));
  server.ms = 0;
  EXPECT_EQ(UtilTime::Now(), DateTime::FromCivil(1970, 1, 1, 9)) << "+9 h at server time 0";
  // Midnight, and so a new day number, is the stored zone's midnight.
  server.ms = uint64_t((DateTime::FromCivil(2027, 3, 1, 14, 59, 59) - DateTime::FromCivil(1970, 1, 1)).TotalMilliseconds());
  // 14:59:59 on the server plus the stored 9 hours is 23:59:59 on 1 March. One more second gives
  // midnight of 2 March, though the server's own date is still the 1st.
  EXPECT_EQ(SerializeDateTime(UtilTime::Now()).Days(), SerializeDateTime(DateTime::FromCivil(2027, 3, 1)).Days());
  server.ms += 1000;
  EXPECT_EQ(UtilTime::Now(), DateTime::FromCivil(2027, 3, 2));
  DateTime before = UtilTime::Now();
  UtilTime::AddOffset(TimeSpan::FromDays(1));
  EXPECT_EQ(UtilTime::Now() - before, TimeSpan::FromDays(1));
  UtilTime::SubOffset(TimeSpan::FromDays(1));
  EXPECT_EQ(UtilTime::Now(), before);
  EXPECT_EQ(UtilTime::Offset(), TimeSpan());
}

TEST_F(GameClockTest, UnboundTheClockCountsFrom1970ByRunTime) {
  EXPECT_EQ(UtilTime::Now(), DateTime::FromCivil(1970, 1, 1));
  // With no server bound, time moves only with the engine's run time, and 60 frames make about one
  // second.
  engine.StepFrames(60);
  EXPECT_NEAR((UtilTime::Now() - DateTime::FromCivil(1970, 1, 1)).TotalSeconds(), 1.0, 0.001);
  // 365.2425 days is the mean Gregorian year, so the span from year 1 to 1970 comes to about 1969.
  EXPECT_NEAR((UtilTime::Now() - DateTime(SerializeDateTime())).TotalDays() / 365.2425, 1969, 1)
      << "an unset stamp is about two thousand years old";
}

}  // namespace
}  // namespace qm
