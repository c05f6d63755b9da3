// The cheat registrar and the player-state cheats on a live game with the
// shipped tables and a new profile, typed through the console: the Part's
// order of registration, argument words and numbers, balances held at their
// bounds, refused numbers, the clock offset and the refresh messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "devtools/player_cheats.h"
#include "data/saturate.h"
#include "foundation/util_level.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "cheat_fixture.h"

namespace qm::lobbytest {
namespace {

// Runs cheats as typed console lines on a live game, then compares the user's state, the recorded
// messages and the console's text.
class PlayerCheatsTest : public CheatFixture {
 protected:
  void SetUp() override {
    CheatFixture::SetUp();
    RecordUI();
  }
  // The offset in whole seconds; the division drops any fraction.
  int64_t OffsetSeconds() const { return UtilTime::Offset().Ticks / kTicksPerSecond; }
};

TEST_F(PlayerCheatsTest, CheatsFollowTheBuiltInsInTheirOrder) {
  std::vector<std::string> names;
  for (const Ostrel::Command& c : Ostrel::Console::singleton->commands()) names.push_back(c.CommandName);
  ASSERT_GT(names.size(), 6u);
  // Skips the six built-in commands and takes the next 27, whose order must match exactly.
  const std::vector<std::string> head(names.begin() + 6, names.begin() + 6 + 27);
  EXPECT_EQ(head, (std::vector<std::string>{"Level", "Exp", "Gold", "Gem", "SkinScroll", "BuffCoin", "Trophy", "Star",
                                             "PvPCrown", "PvPStar", "ClearGold", "ClearGem", "ClearScroll",
                                             "ClearBuffCoin", "SubTrophy", "Arena", "ArenaRewardTropy", "AddTime",
                                             "AddTimeDay", "AddTimeHour", "AddTimeMinute", "AddTimeSecond", "SubTime",
                                             "SubTimeDay", "SubTimeHour", "SubTimeMinute", "SubTimeSecond"}));
  // The rest keep the registration order of the full list.
  const std::vector<std::string> order = {
      "TestStageMode", "ClearStage", "FaileStage", "MonsterSpawn", "MonsterClear", "MonsterStop", "CharacterClear",
      "CastleHP", "PortalHP", "StopPlayTime", "OpenCardAll", "OpenArtifactAll", "OpenSkinAll", "OpenBuildingAll",
      "OpenBuffAll", "OpenCard", "OpenArtifact", "OpenSkin", "OpenBuilding", "OpenBuff", "AddCard", "OpenPopup",
      "OpenPromotionPopup", "OpenAdChancePopup", "OpenClearPopup", "CardTrophy", "CardTrophyAll", "PlayTime",
      "SuddenDeath", "CompleteQuestTaskAll", "CompleteGuideQuest", "CompleteGuideQuestAll", "RewardItem", "Tutorial",
      "TutorialRemove", "ShopPersonalReflash", "TimeScale", "DailyStageReward", "PigGold", "ArenaRewardAll",
      "CompleteTavrendelCastleQuest", "Stupid", "ShowMediationDebugger", "ZCreative_CreativeMode",
      "ZCreative_UIDungeonInactive", "ZCreative_OneShotController", "ZCreative_ChangeCharacter",
      "ZCreative_TerretInactive", "ZCreative_PreviewModeStart", "ZCreative_PreviewModeStop", "PShotEnemyCharacter",
      "PPvPTicket", "PClearPvPTicket", "PBattlePassFreeReward", "PBattlePassPremiumReward"};
  // Checks the hand-written list itself: 27 names above and 55 here.
  ASSERT_EQ(27 + order.size(), 82u);
  size_t at = 0;
  for (auto name = names.begin() + 6 + 27; name != names.end(); ++name) {
    while (at < order.size() && order[at] != *name) ++at;
    EXPECT_LT(at, order.size()) << *name << " out of order";
  }
  // The walk above accepts absent names, so these are required one by one.
  for (const char* built : {"OpenCardAll", "OpenPopup", "RewardItem", "CompleteTavrendelCastleQuest", "PigGold",
                            "PBattlePassPremiumReward"})
    EXPECT_NE(std::find(names.begin(), names.end(), built), names.end()) << built;
  // A second registrar finds every name taken and leaves the list alone.
  engine.world().CreateObject("Again").AddComponent<CheatSystem>();
  // The second registrar gets its frame here and tries to add its commands; each refused name
  // prints a line and the count stays the same.
  engine.Step();
  EXPECT_EQ(Ostrel::Console::singleton->commands().size(), names.size());
  EXPECT_TRUE(Printed("<color=#FF0000>> The command Level already exists\n</color>"));
}

TEST_F(PlayerCheatsTest, WordsAndNumbersOfAnArgument) {
  using Words = std::optional<std::vector<std::string>>;
  // An empty argument has no words at all, which differs from a list with one empty word. Every
  // single blank separates, so two in a row leave an empty word between them, and blanks at the
  // ends leave empty words there.
  EXPECT_EQ(CheatBase::GetParams(""), std::nullopt);
  EXPECT_EQ(CheatBase::GetParams("a"), (Words{{"a"}}));
  EXPECT_EQ(CheatBase::GetParams("a  b"), (Words{{"a", "", "b"}}));
  EXPECT_EQ(CheatBase::GetParams(" a "), (Words{{"", "a", ""}}));
  struct Case {
    const char* text;
    int index, number;
  };
  // Whatever cannot be read as a whole int gives 0: a missing word, a negative index, trailing
  // characters, a fraction, or one past INT_MAX. " 7" gives 0 because its word 0 is empty, while
  // "7 " has "7" there.
  const Case cases[] = {{"5", 0, 5},          {"-3", 0, -3},         {"x", 0, 0},   {"", 0, 0},         {"5 6", 1, 6},
                        {"5 6", 2, 0},        {"5 6", -1, 0},        {"1;", 0, 0},  {"2147483647", 0, INT_MAX},
                        {"2147483648", 0, 0}, {"-2147483648", 0, INT_MIN},          {" 7", 0, 0}, {"7 ", 0, 7},
                        {"0x10", 0, 0},       {"3.5", 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(CheatSystem::ConvertNumber(c.text, c.index), c.number) << c.text;
  EXPECT_EQ(CheatSystem::ConvertText("Card_101 5", 0), "Card_101");
  // A word past the end is an empty string, as the number form gives 0.
  EXPECT_EQ(CheatSystem::ConvertText("Card_101", 1), "");
}

TEST_F(PlayerCheatsTest, CurrenciesMoveWithinTheirBounds) {
  struct Case {
    const char* line;
    int start, expected;
  };
  // Sums are held between 0 and INT_MAX: 200 - 300 gives 0, and 10 + 2147483647 stays at INT_MAX.
  // An amount that cannot be read counts as 0, so "Gold 1; touch X", whose first word is "1;",
  // leaves 10.
  const Case cases[] = {
      {"gold 500", 100, 600},          {"gold", 100, 100},         {"Gold -300", 200, 0},
      {"Gold -150", 200, 50},          {"ClearGold", 2000, 0},     {"clearGOLD extra words", 5, 0},
      {"Gold 2147483647", 10, INT_MAX}, {"Gold -2147483648", 10, 0}, {"Gold abc", 10, 10},
      {"Gold 1; touch X", 10, 10},
  };
  for (const Case& c : cases) {
    User().gold = c.start;
    // Emptied for each case, so the count below belongs to this line alone.
    messages.clear();
    Type(c.line);
    EXPECT_EQ(User().gold, c.expected) << c.line;
    // The refresh is sent once even when the balance did not change.
    EXPECT_EQ(Count(EventName::OnRefreshGoods), 1) << c.line;
  }
  User().gem = 7, User().skinScroll = 7, User().buffCoin = 7;
  Type("Gem 3"), Type("SkinScroll -2"), Type("ClearBuffCoin");
  EXPECT_EQ(User().gem, 10);
  EXPECT_EQ(User().skinScroll, 5);
  EXPECT_EQ(User().buffCoin, 0);
  Type("ClearGem"), Type("ClearScroll");
  EXPECT_EQ(User().gem, 0);
  EXPECT_EQ(User().skinScroll, 0);
}

TEST_F(PlayerCheatsTest, LevelsStayBetweenOneAndTheMaximum) {
  struct Case {
    const char* line;
    int expected;
    bool refused;
  };
  // Too high a level is held at the maximum, but 0, a negative or a missing number is refused and
  // the level stays at 5. A refusal prints a red line and sends no level message.
  const Case cases[] = {{"Level 8", 8, false},  {"Level 999", User().GetMaxLevel(), false}, {"Level 0", 5, true},
                        {"Level -4", 5, true},  {"Level", 5, true},                          {"Level 1", 1, false}};
  for (const Case& c : cases) {
    User().level = 5;
    messages.clear();
    // Removes the red line of an earlier refusal, which would otherwise still be found.
    Type("OX_CLEAR");
    Type(c.line);
    EXPECT_EQ(User().level, c.expected) << c.line;
    EXPECT_EQ(Count(EventName::OnUserLevel), c.refused ? 0 : 1) << c.line;
    EXPECT_EQ(Printed("<color=#FF0000>"), c.refused) << c.line;
  }
  // Whatever level the last case left is the reference: a negative amount must not move it.
  const int level = User().level;
  Type("Exp -50");
  EXPECT_EQ(User().level, level);
  EXPECT_TRUE(Printed("Exp: -50 is refused"));
}

TEST_F(PlayerCheatsTest, TrophiesAndArenas) {
  User().trophy = 0;
  User().bestArena = 1;
  Type("Trophy 500");
  EXPECT_EQ(User().trophy, 500);
  // The arena index counts from 0 and bestArena from 1, hence the added one.
  EXPECT_EQ(User().bestArena, Game().GetCurrentArenaIndex() + 1);
  // The whole list is compared, so an extra message or another order fails too.
  EXPECT_EQ(messages, (std::vector<std::string>{"OnTrophy", "OnRefreshGoods", "OnRefreshLobbyArena"}));
  // 500 - 800 is held at 0, and a negative amount for Trophy just below stops there as well.
  Type("SubTrophy 800");
  EXPECT_EQ(User().trophy, 0);
  Type("Trophy -5");
  EXPECT_EQ(User().trophy, 0);

  const TableArenaData* third = nullptr;
  // Takes the first row of arena 3, because later rows with the same number are passed over once
  // the pointer is set.
  for (const TableArenaData& row : TableData::GetTableArenaDictionary())
    if (row.arena_num == 3 && !third) third = &row;
  ASSERT_NE(third, nullptr);
  // A recognisable value that shows the Arena cheat changes the trophies and the best arena but
  // leaves the trophy record alone.
  User().bestTrophy = 12345;
  Type("Arena 3");
  EXPECT_EQ(User().trophy, third->open_trophy);
  EXPECT_EQ(User().bestArena, 3);
  EXPECT_EQ(User().bestTrophy, 12345);
  messages.clear();
  // An arena that does not exist changes nothing and sends no message.
  Type("Arena 99");
  EXPECT_EQ(User().trophy, third->open_trophy);
  EXPECT_EQ(User().bestArena, 3);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlayerCheatsTest, ArenaRewardsAreClaimedInOrderUpToATrophyCount) {
  // Enough trophies that the player's own count does not limit the claims; the cheat's argument
  // does.
  User().trophy = 100000;
  BaseBattleRewardData* first = Game().GetCurrentArenaRewardData();
  ASSERT_NE(first, nullptr);
  // With a limit of 0 nothing is claimed, so the current reward is still the same object.
  Type("ArenaRewardTropy 0");
  EXPECT_EQ(Game().GetCurrentArenaRewardData(), first);
  // Up to the second milestone's count: the first two are claimed, the walk stops after that.
  Type("ArenaRewardTropy " + std::to_string(first->rewardTrophy() + 1));
  BaseBattleRewardData* next = Game().GetCurrentArenaRewardData();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);
  EXPECT_GT(next->rewardTrophy(), first->rewardTrophy());
  Type("ArenaRewardTropy 2147483647");
  // A null current reward means that every milestone has been claimed.
  EXPECT_EQ(Game().GetCurrentArenaRewardData(), nullptr);
  Type("ArenaRewardTropy 2147483647");  // nothing left: stops at once
  EXPECT_EQ(Game().GetCurrentArenaRewardData(), nullptr);
}

TEST_F(PlayerCheatsTest, ClockCheatsReadTheirWordsFromTheLastBackwards) {
  struct Case {
    const char* line;
    int64_t seconds;
  };
  // Words are read from the end as seconds, minutes, hours and days: "1 2 3 4" is 86400 + 7200 +
  // 180 + 4 = 93784. A fifth word from the end is ignored, so the 9 in "9 1 0 0 0" adds nothing,
  // and "x" counts as 0.
  const Case cases[] = {
      {"AddTime 30", 30},          {"AddTime 5 0", 300},          {"AddTime 1 2 3 4", 93784},
      {"AddTime 9 1 0 0 0", 86400}, {"SubTime 1 0 0 0", -86400},  {"AddTime", 0},
      {"AddTimeDay 1", 86400},     {"AddTimeHour 2", 7200},        {"AddTimeMinute -3", -180},
      {"SubTimeSecond 5", -5},     {"AddTime x 1", 1},             {"SubTimeHour 1", -3600},
  };
  for (const Case& c : cases) {
    // The offset is not reset between cases, so each one is measured from where the last one
    // ended.
    const int64_t before = OffsetSeconds();
    const DateTime now = UtilTime::Now();
    Type(c.line);
    EXPECT_EQ(OffsetSeconds() - before, c.seconds) << c.line;
    // The game's clock has to move by the same amount as the stored offset.
    EXPECT_EQ((UtilTime::Now() - now).Ticks / kTicksPerSecond, c.seconds) << c.line;
  }
  // Far offsets are held at ten years either way.
  Type("AddTimeDay 2147483647");
  EXPECT_EQ(OffsetSeconds(), int64_t(PlayerCheats::kMaxOffsetDays) * 86400);
  EXPECT_TRUE(Printed("<color=#FFEB04>> The clock offset is held at"));
  // The first line goes from the upper bound to the lower one; the second shows that a further
  // step stays there.
  Type("SubTimeDay 2147483647");
  Type("SubTimeDay 2147483647");
  EXPECT_EQ(OffsetSeconds(), -int64_t(PlayerCheats::kMaxOffsetDays) * 86400);
}

TEST_F(PlayerCheatsTest, TicketsPassesAndCountersStayInRange) {
  PvPTicket& tickets = User().pvpTicket;
  // Starts from a known count of 0, so the steps below do not depend on what a new profile holds.
  Type("PClearPvPTicket");
  EXPECT_EQ(tickets.GetTicket(Game()), 0);
  Type("PPvPTicket 2");
  EXPECT_EQ(tickets.GetTicket(Game()), 2);
  // 2 - 5 is held at 0, and the huge amount below at the ticket maximum.
  Type("PPvPTicket -5");
  EXPECT_EQ(tickets.GetTicket(Game()), 0);
  Type("PPvPTicket 2147483647");
  EXPECT_EQ(tickets.GetTicket(Game()), tickets.GetPvPTicketMax(Game()));

  Type("PBattlePassFreeReward 4");
  Type("PBattlePassPremiumReward 6");
  EXPECT_EQ(User().pvpBattlePassData.rewardFreeTier, 4);
  EXPECT_EQ(User().pvpBattlePassData.rewardPrimiumTier, 6);
  // Cleared so that the refusals looked for below can only come from the loop that follows.
  Type("OX_CLEAR");
  for (const char* line : {"PBattlePassFreeReward -1", "PBattlePassPremiumReward -1", "DailyStageReward -2", "Star -3",
                           "PvPStar -3", "PvPCrown -3", "PigGold -3"})
    Type(line);
  // The refused lines leave the tiers set above, 4 and 6, untouched.
  EXPECT_EQ(User().pvpBattlePassData.rewardFreeTier, 4);
  EXPECT_EQ(User().pvpBattlePassData.rewardPrimiumTier, 6);
  for (const char* cheat : {"PBattlePassFreeReward", "PBattlePassPremiumReward", "DailyStageReward", "Star", "PvPStar",
                            "PvPCrown", "PigGold"})
    EXPECT_TRUE(Printed(std::string("<color=#FF0000>> ") + cheat + ": -")) << cheat;

  Type("DailyStageReward 3");
  EXPECT_EQ(User().clearRewardCount, 3);
  User().stupidArenaPlayCount = 4;
  Type("Stupid");
  EXPECT_EQ(User().stupidArenaPlayCount, 0);
  const std::vector<float>* range = TableData::GetDefineValueList("DefineValueList_STUPID_PLAY_COUNT_RANGE");
  ASSERT_NE(range, nullptr);
  bool drawnFromList = false;
  // The table stores floats, so each value is rounded, halves to even, and turned into an int
  // before it is compared. The new maximum is drawn from the list, so a match with one of its
  // values is enough.
  for (float v : *range) drawnFromList |= TruncToInt(Util::RoundHalfEven(v)) == User().stupidArenaPlayMAX;
  EXPECT_TRUE(drawnFromList);
}

TEST_F(PlayerCheatsTest, StarsAndCrownsRaiseTheirRecords) {
  // The cheat adds to the stars the profile already has, so the starting count is kept.
  const int stars = User().battlePassData.star;
  Type("Star 5");
  EXPECT_EQ(User().battlePassData.star, stars + 5);
  EXPECT_EQ(Count(EventName::OnStar), 1);
  // Both records start at 0, so the values below can only come from the cheat; like the arena, the
  // tier is the index plus one.
  User().bestPvPTier = 0;
  User().bestPvPSeasonTier = 0;
  Type("PvPCrown 5000");
  EXPECT_EQ(User().bestPvPTier, Game().GetCurrentPvPIndex() + 1);
  EXPECT_EQ(User().bestPvPSeasonTier, Game().GetCurrentPvPIndex() + 1);
  EXPECT_EQ(Count(EventName::OnPvPTrophy), 1);
  Type("PvPStar 2");
  EXPECT_EQ(Count(EventName::OnPvPStar), 1);
}

TEST_F(PlayerCheatsTest, TypedLinesNeverLeaveTheCommandTable) {
  const std::filesystem::path marker = std::filesystem::current_path() / "X";
  // A file left by an earlier run would fail the check below. It would appear if a typed line ever
  // reached a shell, since the lines ask for "touch X".
  std::filesystem::remove(marker);
  User().gold = 10;
  for (const char* line : {"Gold 1; touch X", "$(touch X)", "`touch X`", "Gold `touch X`", "Gold $(touch X)",
                           "Gold %s%n%x", "touch X", "Level ../X"})
    Type(line);
  EXPECT_FALSE(std::filesystem::exists(marker));
  // In each Gold line the first word is not a whole number, so 0 is added and the balance stays at
  // 10.
  EXPECT_EQ(User().gold, 10);
  // Nothing saves: the profile on disk is whatever the game last wrote.
  EXPECT_FALSE(ProfileSaved());
}

}  // namespace
}  // namespace qm::lobbytest
