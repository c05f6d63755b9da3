/*
 * Runs real game actions and hand-made events through `LogGameDataAnalytics` and checks what
 * arrives at the recording fronts. The fixture binds the adapter to the engine's game services, so
 * a win, a grant or a daily reset reports by itself. `Start()` and the setup produce events of
 * their own, so the tests clear the recorded lists just before the action they measure.
 */
#include "log_fixture.h"
#include "services/log_game_data_analytics.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;

class AnalyticsAdaptersTest : public LogTest {
 protected:
  AnalyticsAdaptersTest() {
    services.analytics = &gameAnalytics;
    // The changed services have to be written back to the engine: setting the pointer in
    // `services` alone would not reach the game.
    engine.Service<GameDataServices>() = services;
  }

  LogGameDataAnalytics gameAnalytics;
};

TEST_F(AnalyticsAdaptersTest, AnArenaWinReachesTheBackendWithItsNumber) {
  Start();
  User().logTrophy = 0;
  User().trophy = User().bestTrophy = 226;  // the win's 34 trophies cross 250
  backend.events.clear();
  WinArena();
  ASSERT_THAT(Names(), ::testing::Contains("firstarchieve_trophy_250"));
  const auto event = std::find_if(backend.events.begin(), backend.events.end(),
                                  [](const auto& e) { return e.name == "firstarchieve_trophy_250"; });
  // Defaults only: the milestone is already in the event's name, 250, and no parameter of its own
  // is added.
  EXPECT_EQ(event->parameters.size(), LogManager::kDefaultParameterCount);
  EXPECT_EQ(event->parameters[1], Integer("best_trophy", 260));  // read after the win
}

TEST_F(AnalyticsAdaptersTest, AGrantAndAUsedCardArriveWithTheirSuffixes) {
  GameData& game = Start();
  backend.events.clear();
  RewardData gold(eRewardType::Gold, 150, "");
  gold.rewardTiming = eRewardTiming::LevelGoal;
  game.AddReward(gold);
  EXPECT_THAT(Names(), ElementsAre("get_currency_gold_levelgoal", "get_currency_gold_sum",
                                   "get_currency_usd_sumwithoutcard", "get_currency_usd_sum"));

  backend.events.clear();
  // A number of -1 leaves the number off, so only the name is appended; the next event has a
  // number and no name, and 4 is padded to "04".
  gameAnalytics.SendEvent(AnalyticsEvent{"LogEvent_Play_UseCard", -1, "Knight"});
  gameAnalytics.SendEvent(AnalyticsEvent{"LogEvent_Achieve_UserLv", 4, ""});
  EXPECT_THAT(Names(), ElementsAre("play_usecard_Knight", "achieve_userlv_04"));
}

TEST_F(AnalyticsAdaptersTest, TheDailyResetsRetentionEventArrivesWithItsNumber) {
  GameData& game = Start();
  // Moving the first day three days back makes the reset count three days passed, which becomes
  // the "03" ending.
  game.User().startTime = game.User().startTime - TimeSpan::FromDays(3);
  backend.events.clear();
  social.events.clear();
  ASSERT_TRUE(game.CheckPassDay());
  // Events compare by name and parameters, so the empty list also requires that this event carries
  // no defaults.
  EXPECT_THAT(backend.events, ::testing::Contains(LocalBackendService::Event{"count_retention_date_03", {}}));
  EXPECT_THAT(social.events, ::testing::Contains("count_retention_date_03"));
}

}  // namespace
}  // namespace qm::testing
