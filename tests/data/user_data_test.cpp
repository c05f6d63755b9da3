/*
 * Drives a player's UserData through GameData, using the fixture's tables, a clock that the tests
 * set and a recorder of analytics events. It covers experience, currencies, trophies, calendar
 * days, seasons, the free card pack and the first run. Most tests write the public fields directly
 * to reach a state, call one method and read the fields back. Tests that need other tables load
 * them before they construct the GameData, and time moves only when a test moves it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/game_data.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

using UserDataTest = GameDataTest;

// Experience: level 2 costs 100, then +50 a level (increase rate 1).
TEST_F(UserDataTest, ExperienceRaisesEveryLevelItCoversAndReportsEachInOrder) {
  GameData game;
  UserData& user = game.User();
  user.level = 1;
  user.exp = 10;
  EXPECT_FLOAT_EQ(user.GetNextLevelUserExp(), 100);
  // The sum is 447, which with the 10 already stored makes 457. Levels 2, 3 and 4 take 100, 150
  // and 200, and 7 is left.
  user.AddExp(100 + 150 + 200 - 10 + 7);  // reaches level 4 with 7 left
  EXPECT_EQ(user.level, 4);
  EXPECT_EQ(user.exp, 7);
  // One call that covers several levels still reports each of them, with the numbers 2, 3 and 4,
  // rather than only the final level.
  ASSERT_EQ(analytics.events.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(analytics.events[size_t(i)].key, "LogEvent_Achieve_UserLv");
    EXPECT_EQ(analytics.events[size_t(i)].number, 2 + i);
  }
}

TEST_F(UserDataTest, ExperienceStopsLevellingAtTheTopAndKeepsGrowing) {
  GameData game;
  UserData& user = game.User();
  user.level = 99;
  user.AddExp(INT_MAX);
  EXPECT_EQ(user.level, 100);
  // Level 100 is the top. What remains after the one possible level-up is kept as experience
  // instead of being dropped.
  EXPECT_GT(user.exp, 1000000);
  user.AddExp(INT_MAX);  // no wrap past the 32-bit range
  EXPECT_EQ(user.exp, INT_MAX);
  EXPECT_EQ(user.level, 100);
}

TEST_F(UserDataTest, AddingNothingAppliesLevelUpsTheStoredExperienceAlreadyCovers) {
  GameData game;
  game.User().level = 1;
  // 260 pays 100 for level 2 and 150 for level 3, which leaves 10. Start_User applies this without
  // any new experience being granted.
  game.User().exp = 260;
  game.Start_User();
  EXPECT_EQ(game.User().level, 3);
  EXPECT_EQ(game.User().exp, 10);
}

TEST_F(UserDataTest, CurrenciesFloorSpendingAtZeroAndTotalTheWholeAmount) {
  GameData game;
  UserData& user = game.User();
  // Pointers to members let one sequence of steps run over four currencies, each with its own add,
  // subtract and balance.
  struct Case {
    const char* name;
    void (UserData::*add)(int);
    void (UserData::*sub)(int);
    int UserData::*balance;
  };
  const Case cases[] = {
      {"gold", &UserData::AddGold, &UserData::SubGold, &UserData::gold},
      {"gem", &UserData::AddGem, &UserData::SubGem, &UserData::gem},
      {"skin scroll", &UserData::AddSkinScroll, &UserData::SubSkinScroll, &UserData::skinScroll},
      {"buff coin", &UserData::AddBuffCoin, &UserData::SubBuffCoin, &UserData::buffCoin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (user.*c.add)(100);
    (user.*c.sub)(150);
    // Spending 150 from 100 succeeds and stops at 0, so a caller that must refuse an unaffordable
    // price has to compare the balance first.
    EXPECT_EQ(user.*c.balance, 0);
    (user.*c.add)(-30);  // a negative grant lowers the balance; nothing clamps it
    EXPECT_EQ(user.*c.balance, -30);
  }
  // The gain total follows the signed grants, 100 - 30 = 70. The spending total counts the full
  // 150 although the balance covered only 100.
  EXPECT_EQ(user.gainGold, 70);
  EXPECT_EQ(user.consumeGold, 150);
  EXPECT_EQ(user.gainGem, 70);
  EXPECT_EQ(user.consumeGem, 150);
  EXPECT_EQ(user.gainSkinScroll, 70);
  EXPECT_EQ(user.consumeSkinScroll, 150);
  EXPECT_EQ(user.gainBuffCoin, 70);
  EXPECT_EQ(user.consumeBuffCoin, 150);
}

TEST_F(UserDataTest, HugeGrantsHoldAtTheLimitsInsteadOfWrapping) {
  GameData game;
  UserData& user = game.User();
  user.gold = INT_MAX - 5;
  user.AddGold(100);
  EXPECT_EQ(user.gold, INT_MAX);
  // The lifetime total is 64 bits wide and holds at its own limit, separately from the balance,
  // which is already full here.
  user.gainGold = INT64_MAX - 1;
  user.AddGold(100);
  EXPECT_EQ(user.gainGold, INT64_MAX);
  // The negation of INT_MIN does not fit in an int, so the result has to be clamped from a wider
  // calculation.
  user.SubGold(INT_MIN);  // a nonsense negative price cannot overflow either
  EXPECT_EQ(user.gold, INT_MAX);
  user.trophy = INT_MAX;
  user.AddTrophy(1);
  EXPECT_EQ(user.trophy, INT_MAX);
}

TEST_F(UserDataTest, TrophiesRaiseTheirBestsAndLossesNeverLowerThem) {
  GameData game;
  UserData& user = game.User();
  user.AddTrophy(120);
  // The loss is larger than the 120 held, so the trophies stop at 0 while the best stays at 120.
  user.SubTrophy(200);
  EXPECT_EQ(user.trophy, 0);
  EXPECT_EQ(user.bestTrophy, 120);
  user.AddPvPTrophy(50);
  // Puts the season best below the current 50. The next gain compares the new total of 55, not the
  // 5 gained, with both bests and raises each to 55.
  user.bestPvPSeasonTrophy = 10;
  user.AddPvPTrophy(5);
  EXPECT_EQ(user.bestPvPSeasonTrophy, 55);
  EXPECT_EQ(user.bestPvPTrophy, 55);
  user.SubPvPTrophy(60);
  EXPECT_EQ(user.pvpTrophy, 0);
  EXPECT_EQ(user.bestPvPTrophy, 55);
}

TEST_F(UserDataTest, TheStreakBonusCountsWinsAfterTheFirst) {
  GameData game;
  // The bonus is the streak less one and never below 0, so streaks of 0 and 1 both give none.
  for (auto [streak, bonus] : {std::pair{0, 0}, {1, 0}, {2, 1}, {5, 4}}) {
    game.User().pvpContinueWin = streak;
    EXPECT_EQ(game.User().GetPvPContinueWin(), bonus) << streak;
  }
}

TEST_F(UserDataTest, CalendarDaysCountMidnightsOfTheGameClock) {
  GameData game;
  const UserData& user = game.User();
  // The device clock stands at 2027-01-01 00:00.
  Advance(std::chrono::minutes(1));  // 00:01
  // Dates are compared, not elapsed hours. From 23:59 to 00:01 is two minutes but one midnight, so
  // it counts 1, while the 23 hours and 58 minutes checked below lie within one date and count 0.
  EXPECT_EQ(user.GetPassDay(DateTime::FromCivil(2026, 12, 31, 23, 59)), 1);
  Advance(std::chrono::hours(23) + std::chrono::minutes(58));  // 23:59
  EXPECT_EQ(user.GetPassDay(DateTime::FromCivil(2027, 1, 1, 0, 1)), 0);
  EXPECT_EQ(user.GetRemainDayTime(), TimeSpan::FromMinutes(1));
  Advance(-std::chrono::hours(5) - std::chrono::minutes(59));  // 18:00
  EXPECT_EQ(user.GetRemainDayTime(), TimeSpan::FromHours(6));
  // The argument is taken off the time left: 6 hours until midnight less 2 gives 4.
  EXPECT_EQ(user.GetRemainDayTime(TimeSpan::FromHours(2)), TimeSpan::FromHours(4));
  // Three days count from the start of 2026-12-31, whatever its hour, and so end at midnight on
  // 2027-01-03. From 18:00 on 2027-01-01 that is 6 + 24 = 30 hours; keeping the 15:00 would have
  // given 45.
  EXPECT_EQ(user.GetRemainDayTime(DateTime::FromCivil(2026, 12, 31, 15), 3), TimeSpan::FromHours(30));
}

TEST_F(UserDataTest, ASeasonStartRollsTheNumberOnToCoverNow) {
  // Seasons start 2026-12-01 and last 28 days: now (2027-01-01) is day 31, in season 2.
  GameData game;
  UserData& user = game.User();
  // Season 1 ran out on 2026-12-29, after its 28 days, so the stored number is behind the clock.
  user.season = 1;
  EXPECT_TRUE(user.IsSeasonOut());
  user.StartSeason();
  EXPECT_EQ(user.season, 2);
  EXPECT_FALSE(user.IsSeasonOut());
  // Two seasons take 56 days and 31 have passed, so 25 remain.
  EXPECT_EQ(user.GetSeasonRemainTime(), TimeSpan::FromDays(25));
}

TEST_F(UserDataTest, TenDaysPastAOneWeekSeasonMovesSeasonOneToThree) {
  std::string text = ProfileTables().Text();
  const std::string from = "\"DefineValue_SEASON_TOTAL_DAY\": {\"_tblSchema\": \"DefineValue\", \"value\": 28}";
  const std::string to = "\"DefineValue_SEASON_TOTAL_DAY\": {\"_tblSchema\": \"DefineValue\", \"value\": 7}";
  // The replacement depends on the exact text the fixture writes. If that text changes, the test
  // stops here instead of passing npos to replace, which would throw.
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), to);
  ASSERT_TRUE(Data::Tables().LoadText(text, "fixture").ok);
  GameData game;
  game.User().season = 1;
  // The season ended on 2026-12-08; ten days later is 2026-12-18.
  engine.device().clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(1797552000)));
  // 17 days have passed since 2026-12-01. With 7 days a season two are complete and the third is
  // running, so the number jumps from 1 to 3 in one call.
  game.User().StartSeason();
  EXPECT_EQ(game.User().season, 3);
}

TEST_F(UserDataTest, ContentInformationIsMarkedOnceAndFreeCardPackKeysComeFromTheList) {
  GameData game;
  UserData& user = game.User();
  EXPECT_TRUE(user.IsContenstsFirstOpen(eContentsInfoType::Castle));
  user.SetContenstsFirstOpen(eContentsInfoType::Castle);
  user.SetContenstsFirstOpen(eContentsInfoType::Castle);
  EXPECT_FALSE(user.IsContenstsFirstOpen(eContentsInfoType::Castle));
  // The list stores the number of the enum member, 201 for Castle, and holds it once although it
  // was marked twice.
  EXPECT_EQ(user.contentsFirstOpenList, std::vector<int>{201});
  // The free pack list has two keys, so 2 and -1 are outside it and give an empty key.
  for (auto [index, key] : {std::pair{0, "Gift_A"}, {1, "Gift_B"}, {2, ""}, {-1, ""}}) {
    user.freeRewardCardPackIndex = index;
    EXPECT_EQ(user.GetFreeCardPackGiftKey(), key) << index;
  }
  // Sets the time of the last free pack to now, so the next one is not ready until the clock has
  // moved on; four hours are enough.
  user.freeRewardCardPackTime = UtilTime::Now();
  EXPECT_FALSE(user.IsFreeCardPackReward());
  Advance(std::chrono::hours(4));
  EXPECT_TRUE(user.IsFreeCardPackReward());
}

TEST_F(UserDataTest, TheFreeCardPackRollsItsCurrentGift) {
  // Gift_B is the gift at index 1 of the free pack list. Its single entry has probability 1, which
  // makes the roll certain.
  LoadTables(ProfileTables().Row("Gift_B", "Gift",
                                 R"("reward_type_list": ["Card"], "reward_key_list": ["Card_10003"],)"
                                 R"( "reward_probability_list": [1])"));
  GameData game;
  UserData& user = game.User();
  user.freeRewardCardPackIndex = 1;
  RewardData reward = user.GetFreeCardPackRewardData();
  EXPECT_EQ(reward.rewardType, eRewardType::Card);
  EXPECT_EQ(reward.key, "Card_10003");
  EXPECT_FLOAT_EQ(reward.amount, 1);
  EXPECT_EQ(reward.rewardTiming, eRewardTiming::FreeCardPack);
  EXPECT_EQ(reward.conditionMask, eRewardCondition::Arena);
  user.freeRewardCardPackIndex = 0;  // "Gift_A" has no row
  EXPECT_EQ(user.GetFreeCardPackRewardData().rewardType, eRewardType::None);
  // An index outside the list gives an empty key, and the reward comes back with amount 0.
  user.freeRewardCardPackIndex = 5;
  EXPECT_FLOAT_EQ(user.GetFreeCardPackRewardData().amount, 0);
}

TEST_F(UserDataTest, TheFirstRunSetsTheStartingValuesOnce) {
  // Language and clock offset are set on the device before Initialize runs, since the first run
  // copies both into the user data.
  engine.device().systemLanguage = SystemLanguage::Russian;
  engine.device().clock.SetLocalOffset(std::chrono::minutes(-300));
  GameData game;
  // Returns true only for the run that sets the starting values; the second call below returns
  // false.
  EXPECT_TRUE(game.Initialize());
  const UserData& user = game.User();
  EXPECT_TRUE(user.isInitialize);
  EXPECT_EQ(user.version, 0);
  EXPECT_EQ(user.level, 1);
  EXPECT_EQ(user.gold, 500);
  EXPECT_EQ(user.gem, 50);
  EXPECT_EQ(user.reviewTrophy, 300);
  EXPECT_EQ(user.bestArena, 1);
  EXPECT_EQ(user.retentionDay, 1);
  EXPECT_EQ(user.season, 2);  // the first run's season start covers now
  EXPECT_EQ(user.pvpTicket.pvpTicket, 5);
  // The offset of -300 minutes is stored in ticks, as minus five hours.
  EXPECT_EQ(user.localTimeOffset.Ticks, -5 * kTicksPerHour);
  EXPECT_EQ(user.startTime.Ticks, UtilTime::Now().Ticks);
  EXPECT_EQ(user.systemLanguage, 10);  // a language without texts reads English
  EXPECT_TRUE(user.optionData.isBGM && user.optionData.isSFX && user.optionData.isNotification &&
              user.optionData.isVibration);
  // 7 differs from the starting 500, so a second Initialize that filled in the values again would
  // be noticed.
  game.User().gold = 7;
  EXPECT_FALSE(game.Initialize());
  EXPECT_EQ(game.User().gold, 7);
}

TEST_F(UserDataTest, SystemLanguagesWithTextsAreKept) {
  // Simplified Chinese is stored as 10, the same number as English, while Traditional Chinese
  // keeps its own 41.
  for (auto [device, stored] : {std::pair{SystemLanguage::French, 14}, {SystemLanguage::Korean, 23},
                                {SystemLanguage::ChineseTraditional, 41}, {SystemLanguage::ChineseSimplified, 10},
                                {SystemLanguage::English, 10}}) {
    // GetSystemLanguage is static and reads the device at each call, so no GameData is needed and
    // each turn sees the language just set.
    engine.device().systemLanguage = device;
    EXPECT_EQ(GameData::GetSystemLanguage(), stored) << int(device);
  }
}

}  // namespace
}  // namespace qm::testing
