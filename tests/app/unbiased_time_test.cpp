// The server-anchored clock and the game clock reading it.
#include "app/unbiased_time.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace qm {
namespace {

// Answers on a later call, like a transaction that completes in a few frames.
struct LateSource : IServerTimeSource {
  // Holds one request at a time; a new one replaces it.
  std::function<void(int64_t)> pending;
  void REQTime(std::function<void(int64_t)> callback) override { pending = std::move(callback); }
  void Answer(int64_t ms) {
    // Moved out before the call, so a callback that asks again can store its new request here. A
    // request must have been made before Answer is called.
    auto callback = std::move(pending);
    callback(ms);
  }
};

// The clock's object lives in this engine's world, so a new engine for each test also means a new
// clock.
class UnbiasedTimeTest : public ::testing::Test {
 protected:
  Engine engine;
};

// The run clock starts at 0: a server time stored in the very first frame
// still makes the clock ready.
TEST_F(UnbiasedTimeTest, ReadyOnceANonZeroServerTimeIsStoredEvenAtRunTimeZero) {
  UnbiasedTime& clock = UnbiasedTime::Instance();
  EXPECT_FALSE(clock.IsReady());
  ASSERT_EQ(engine.time().unscaledTime, 0);
  clock.SetServerTime(1'700'000'000'000);
  EXPECT_TRUE(clock.IsReady());
  clock.SetServerTime(0);
  EXPECT_FALSE(clock.IsReady()) << "a failed request answers 0";
  clock.SetServerTime(-5);
  EXPECT_FALSE(clock.IsReady());
  clock.SetServerTime(1'700'000'000'000);
  // Initialize drops the stored server time, even a valid one.
  clock.Initialize();
  EXPECT_FALSE(clock.IsReady());
}

TEST_F(UnbiasedTimeTest, AdvancesWithUnscaledRunTimeOnly) {
  UnbiasedTime& clock = UnbiasedTime::Instance();
  // Lets run time pass before the server time is stored, so the elapsed time must be counted from
  // the store, not from the start of the run.
  engine.StepFrames(30);
  const int64_t server = 1'800'000'000'000;
  clock.SetServerTime(server);
  engine.time().timeScale = 0;
  engine.device().clock.Advance(std::chrono::hours(5));  // the device clock does not matter
  engine.StepSeconds(2);
  // Two seconds of stepping are 2,000 ms, with 20 ms allowed for frame rounding. Following the
  // device clock would add 18,000,000 ms.
  EXPECT_NEAR(double(clock.time() - uint64_t(server)), 2000, 20);
  EXPECT_EQ(clock.timeSinceLastUpdate(), clock.time() - uint64_t(server));
  EXPECT_EQ(clock.dateTime(), UnbiasedTime::GetDateTime(clock.time()));
  EXPECT_EQ(UnbiasedTime::GetDateTime(0), DateTime::FromCivil(1970, 1, 1));
  EXPECT_EQ(UtilTime::Now(), clock.dateTime()) << "the game clock reads this clock";
}

TEST_F(UnbiasedTimeTest, AnchoringAsksTheSourceAndReportsReadiness) {
  UnbiasedTime& clock = UnbiasedTime::Instance();
  LateSource source;
  std::vector<bool> reports;
  clock.Anchor(source, [&](bool ready) { reports.push_back(ready); });
  source.Answer(0);
  clock.Anchor(source, [&](bool ready) { reports.push_back(ready); });
  engine.StepFrames(3);
  source.Answer(1'750'000'000'000);
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));
  DeviceServerTimeSource device;
  // This source answers within the call, so no frame is needed before the time is read. The report
  // callback may be null.
  clock.Anchor(device, nullptr);
  EXPECT_EQ(int64_t(clock.time()), engine.device().clock.UnixMilliseconds());
}

TEST_F(UnbiasedTimeTest, AnAnswerArrivingAfterTheClockIsGoneIsDropped) {
  LateSource source;
  UnbiasedTime::Instance().Anchor(source, [](bool) { FAIL() << "no report from a destroyed clock"; });
  engine.world().DestroyImmediate(UnbiasedTime::Instance().gameObject());
  // The source outlives the clock and still holds its callback. Calling it must neither report nor
  // bring the clock back.
  source.Answer(1'750'000'000'000);
  EXPECT_FALSE(UnbiasedTime::IsValid());
}

}  // namespace
}  // namespace qm
