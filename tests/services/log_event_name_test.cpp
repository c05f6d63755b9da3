/*
 * Checks the text that `GetRewardTimingName` gives for reward timings, which the reward events use
 * as the ending of their table keys, so a changed text here would also change which row is looked
 * up.
 */
#include <gtest/gtest.h>

#include "services/log_event_name.h"

namespace qm {
namespace {

TEST(LogEventNameTest, TimingsWithEventsAreNamedAndEveryOtherIsNone) {
  struct Case {
    int timing;
    const char* text;
  };
  // "None" is not only for 0 or for values past the end: 11 and 14 lie between named timings and
  // read "None" as well.
  const Case cases[] = {
      {0, "None"},          {1, "LevelGoal"},         {2, "BattlePassFree"},   {3, "QuestFree"},
      {4, "QuestAchieve"},  {5, "AchieveTrophy"},     {6, "WinReward"},        {7, "BattlePassPremium"},
      {8, "ShopArenaPack"}, {9, "ShopLimitedPack"},   {10, "ShopPersonalPack"}, {11, "None"},
      {12, "ShopGold"},     {13, "ShopGem"},          {14, "None"},            {15, "PopupAdChance"},
      {16, "CardPackGoldBonus"}, {17, "SeasonReward"}, {18, "AttendanceReward"}, {19, "GuideQuest"},
      {20, "FreeCardPack"}, {21, "None"},             {28, "None"},            {99, "None"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogEventName::GetRewardTimingName(eRewardTiming(c.timing)), c.text) << c.timing;
  }
}

}  // namespace
}  // namespace qm
