// The daily reset's rule on the live profile: the days caught up at once,
// the daily counters zeroed, one retention day, the retention event through
// day 60, and the timer manager's midnight reaching it.
#include <gtest/gtest.h>

#include "app/timer_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/runtime_feed.h"
#include "data/user_data.h"
#include "foundation/game_clock.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// Starts a profile on a GameData of its own, once the base has loaded the tables. As a member of
// the derived class, game is built after the engine and destroyed before it.
class GameDataDayTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
    // Cleared last, so that Retentions sees only what a test's own checks send.
    analytics.events.clear();
  }
  UserData& user() { return game.User(); }
  // The retention events sent, by number.
  std::vector<int> Retentions() const {
    std::vector<int> numbers;
    for (const AnalyticsEvent& e : analytics.events)
      if (e.key == GameData::RetentionEventKey) numbers.push_back(e.number);
    return numbers;
  }

  GameData game;
};

TEST_F(GameDataDayTest, ThreeMidnightsAwayAreCaughtUpInOneCheck) {
  // A start at the midnight three days back, against a passDay of 0, makes 3 days due. One check
  // takes passDay to 3, and the event carries that 3.
  user().startTime = UtilTime::Now().Date() - TimeSpan::FromDays(3);
  user().passDay = 0;
  int* counters[] = {&user().clearRewardCount, &user().adsChanceRewardCount, &user().adsCardWoodAdsRewardCount,
                     &user().adsCardBronzeAdsRewardCount, &user().adsCardSilverAdsRewardCount,
                     &user().adsFreeRewardCardPackCount, &user().citizenGoldRewardCount,
                     &user().personalPromotionCount, &user().questData.taskCompleteAdsCount,
                     &user().questData.taskCompleteGemCount, &user().questData.taskClearRewardCount,
                     &user().pvpClearRewardCount};
  for (int* counter : counters) *counter = 7;
  const int retention = user().retentionDay;

  EXPECT_TRUE(game.CheckPassDay());
  EXPECT_EQ(user().passDay, 3);
  EXPECT_EQ(user().retentionDay, retention + 1) << "one, whatever the number of days";
  for (size_t i = 0; i < std::size(counters); ++i) EXPECT_EQ(*counters[i], 0) << "counter " << i;
  EXPECT_EQ(Retentions(), std::vector<int>{3});

  // A second check the same day changes nothing.
  user().clearRewardCount = 2;
  // passDay already matches the days since startTime, so the counter set to 2 is left alone.
  EXPECT_FALSE(game.CheckPassDay());
  EXPECT_EQ(user().clearRewardCount, 2);
  EXPECT_EQ(user().retentionDay, retention + 1);
  EXPECT_EQ(Retentions().size(), 1u);
}

TEST_F(GameDataDayTest, TheRetentionEventStopsAfterDaySixty) {
  for (int passDay : {59, 60, 61}) {
    analytics.events.clear();
    user().passDay = passDay;
    // The start lies passDay + 1 days back, so exactly one day is due in each round. The limit
    // looks at the day before the step: going from 60 to 61 still sends the event, from 61 to 62
    // does not.
    user().startTime = UtilTime::Now().Date() - TimeSpan::FromDays(passDay + 1);
    EXPECT_TRUE(game.CheckPassDay());
    EXPECT_EQ(Retentions().size(), passDay <= 60 ? 1u : 0u) << passDay;
    EXPECT_EQ(user().passDay, passDay + 1);
  }
}

// Uses Data::Game() and not a GameData of the test's own, because the timer manager is to reach
// the live profile, which LinkProfile connects first.
TEST_F(GameDataTest, TheTimerManagersMidnightRunsTheLiveProfilesDayRule) {
  StartNewProfile(Data::Game());
  RuntimeFeed::LinkProfile();
  UserData& user = Data::User();
  user.startTime = UtilTime::Now().Date() - TimeSpan::FromDays(2);
  user.passDay = 0;
  TimerManager::Instance().CheckPassDayToProcess();
  EXPECT_EQ(user.passDay, 2);
  EXPECT_NE(TimerManager::Instance().GetTimer(TimerManager::RemainDayKey), nullptr) << "the next midnight armed";
}

}  // namespace
}  // namespace qm::testing
