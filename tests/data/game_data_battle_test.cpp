/*
 * Plays whole arena and PvP battles on the live GameData and checks what each result writes to the
 * profile, to the battle's own values and to the recorder. WinArena and WinPvP take the castle
 * health left. An entry resets the battle's values while the user's totals build up, so the order
 * of battles inside a test matters. The season tests move the clock by hand. The last two tests
 * build their own Engine and load tables without ladders, or with a first tier that opens above 0.
 */
#include "progress_fixture.h"

namespace qm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Board = std::pair<std::string, int64_t>;

// A win at full castle health, followed through the totals it touches. The 34 trophies are 30 for
// the battle plus 4 from the deck cards, and the single leaderboard post carries the new total,
// not the 30 alone.
TEST_F(ProgressTest, AnArenaWinWritesTrophiesStarsAndExperienceButNoGold) {
  GlobalData::Data().IsShowTutorial = false;  // the guide chain runs from the start
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  const int gold = user.gold;
  WinArena(1.f);
  EXPECT_EQ(game.ArenaResultType, eDungeonResultType::Clear);
  EXPECT_EQ(user.clearRewardCount, 1);
  EXPECT_EQ(game.ArenaGold, 101);  // shown only
  EXPECT_EQ(user.gold, gold);
  EXPECT_EQ(game.ArenaPigGold, 30);
  EXPECT_EQ(game.ShopMenuPigBankeData().GetShopData()->gold, 30);
  EXPECT_EQ(game.ArenaTropy, 30);
  EXPECT_EQ(game.ArenaCardTropy, 4);  // two deck cards below their season limit
  EXPECT_EQ(user.trophy, 34);
  EXPECT_EQ(game.ArenaExp, 20);
  EXPECT_EQ(user.exp, 20);
  EXPECT_EQ(game.ArenaStar, 3);
  EXPECT_EQ(user.battlePassData.star, 3);
  EXPECT_EQ(user.win, 1);
  EXPECT_EQ(user.prefectWin, 1);
  EXPECT_THAT(recorder.leaderboards, ElementsAre(Board{"HighestTrophy", 34}));
  EXPECT_EQ(game.CurrentGuideData()->count, 1);  // one BattleWin
  // The deck cards' own trophies are the result popup's to add.
  EXPECT_EQ(game.GetCardData("Card_101")->trophy, 0);
}

// Three wins of 20 bring the experience to 60. The fourth gives 0 while its 30 trophies still
// come, so the limit holds back experience alone. Wins at half health leave prefectWin at 0.
TEST_F(ProgressTest, ExperienceStopsAtTheDailyLimitAndStarsFollowTheCastle) {
  Start();
  GameData& game = Data::Game();
  for (int win = 1; win <= 4; ++win) {
    WinArena(0.5f);
    EXPECT_EQ(game.ArenaExp, win <= 3 ? 20 : 0) << "win " << win;
    EXPECT_EQ(game.ArenaTropy, 30) << "win " << win;
  }
  EXPECT_EQ(User().exp, 60);
  EXPECT_EQ(User().prefectWin, 0);
  // The values sit on both sides of the steps: 0.9 gives three stars and 0.89 two, 0.2 gives one
  // and 0.19 none. A castle at 0 is still a Clear, since the stars do not decide the result.
  const std::pair<float, int> stars[] = {{1.f, 3}, {0.9f, 3}, {0.89f, 2}, {0.5f, 2}, {0.2f, 1}, {0.19f, 0}, {0.f, 0}};
  for (const auto& [health, expected] : stars) {
    WinArena(health);
    EXPECT_EQ(game.ArenaStar, expected) << health;
    EXPECT_EQ(game.ArenaResultType, eDungeonResultType::Clear);
  }
  // Without a battle record the castle reads as lost: a win of no stars.
  game.OnEnter_Arena();
  game.Clear_Arena();
  EXPECT_EQ(game.ArenaStar, 0);
}

// Against an ordinary win, experience goes from 20 to 40 and arena trophies from 30 to 45. A bank
// holding 1000 takes none of the usual 30, and ArenaPigGold then reads 0 as well.
TEST_F(ProgressTest, BoostersRaiseTrophiesAndExperienceAndAFullBankTakesNoGold) {
  Start();
  GameData& game = Data::Game();
  User().bestArena = 2;  // the trophy booster needs arena 2
  auto& boosters = game.ShopMenuGrowthBoosterPackageData();
  boosters.GetProduct(eRewardType::ExpBooster)->OnPurchase();
  boosters.GetProduct(eRewardType::TrophyBooster)->OnPurchase();
  game.ShopMenuPigBankeData().GetShopData()->gold = 1000;  // full
  WinArena();
  EXPECT_EQ(game.ArenaExp, 40);
  EXPECT_EQ(game.ArenaTropy, 45);
  EXPECT_EQ(game.ArenaPigGold, 0);
  EXPECT_EQ(game.ShopMenuPigBankeData().GetShopData()->gold, 1000);
}

// The 20 crowns of a first win grow by 2 with each further win in a row, so three wins give 20 +
// 22 + 24 = 66. A loss takes 15, from 66 to 51, and leaves the best value alone.
TEST_F(ProgressTest, PvPWinsCountTheStreakAndALossWaitsForItsConfirmation) {
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  const int expected[] = {20, 22, 24};
  for (int crowns : expected) {
    WinPvP();
    EXPECT_EQ(game.PvPResultType, eDungeonResultType::Clear);
    EXPECT_EQ(game.PvPTropy, crowns);
    EXPECT_EQ(game.PvPGold, 50);  // each entry starts again from 0
  }
  EXPECT_EQ(user.pvpTrophy, 66);
  EXPECT_EQ(user.pvpWin, 3);
  EXPECT_EQ(user.pvpContinueWin, 3);
  EXPECT_EQ(user.pvpBattlePassData.star, 9);
  EXPECT_EQ(recorder.leaderboards.back(), (Board{"HighestCrown", 66}));

  const int gold = user.gold;
  game.OnEnter_PvP();
  game.OnFailed_PvP();
  EXPECT_EQ(game.PvPResultType, eDungeonResultType::Failed);
  EXPECT_EQ(user.pvpTrophy, 51);
  EXPECT_EQ(user.gold, gold);  // nothing earned in this battle
  EXPECT_EQ(user.pvpContinueWin, 3);  // until the loss popup is confirmed
  EXPECT_EQ(user.bestPvPTrophy, 66);

  // PvP differs from the arena at the low end: a win with the castle at 0 still gives one star.
  // These six wins also lift the crowns from 51 past 100, which the checks below rely on.
  const std::pair<float, int> stars[] = {{1.f, 3}, {0.9f, 3}, {0.6f, 2}, {0.5f, 2}, {0.1f, 1}, {0.f, 1}};
  for (const auto& [health, star] : stars) {
    WinPvP(health);
    EXPECT_EQ(game.PvPStar, star) << health;
  }
  // Crossing 100 crowns reaches the second tier.
  EXPECT_GE(user.pvpTrophy, 100);
  EXPECT_EQ(user.bestPvPSeasonTier, 2);
  // The floor of a loss is 0.
  user.pvpTrophy = 10;
  // Taking the usual 15 from 10 crowns would give -5, so the result is held at 0.
  game.OnFailed_PvP();
  EXPECT_EQ(user.pvpTrophy, 0);
}

// logTrophy holds the last milestone reported, and a win measures the new total against it. With 0
// stored, 226 + 34 = 260 reports 250 alone, not the steps passed on the way. With 250 stored, 260
// + 34 = 294 reports nothing.
TEST_F(ProgressTest, TrophyMilestonesAreReportedOnceEach) {
  Start();
  UserData& user = User();
  struct Case {
    int logTrophy;
    int trophyBefore;  // a win adds 34
    std::vector<int> reported;
  };
  const Case cases[] = {
      {0, 6, {}},            // 40: below the first step
      {0, 226, {250}},       // 40 to 260
      {250, 260, {}},        // 294: still 250
      {950, 1006, {1000}},   // 1040: steps of 50 until 1000 is reported
      {1000, 1166, {1200}},  // then steps of 200
      {11000, 12000, {}},    // none from 11000 on
  };
  for (const Case& c : cases) {
    recorder.events.clear();
    user.logTrophy = c.logTrophy;
    // The best value is set along with the current one, so a best left by an earlier case has no
    // part in the next.
    user.trophy = user.bestTrophy = c.trophyBefore;
    WinArena();
    EXPECT_EQ(recorder.Numbers("LogEvent_FirstArchieve_Trophy"), c.reported) << c.trophyBefore;
    if (!c.reported.empty()) {
      EXPECT_EQ(user.logTrophy, c.reported.back());
    }
  }
}

// The cases run in order on one profile, so each depends on what the earlier ones reported. At
// 1:30 the win sends 90 minutes and 1 hour, without the smaller steps. At 1:45 it sends 100
// minutes but no hour, since 1 was sent already.
TEST_F(ProgressTest, PlayTimeMilestonesAreSingleTestsPerWin) {
  Start();
  UserData& user = User();
  struct Case {
    TimeSpan played;
    std::vector<int> minutes;
    std::vector<int> hours;
  };
  const Case cases[] = {
      {TimeSpan::Of(0, 0, 9, 0), {}, {}},
      {TimeSpan::Of(0, 1, 30, 0), {90}, {1}},
      {TimeSpan::Of(0, 1, 30, 0), {}, {}},  // nothing new: the test ends at once
      {TimeSpan::Of(0, 1, 45, 0), {100}, {}},
      {TimeSpan::Of(0, 2, 0, 0), {120}, {2}},
      {TimeSpan::Of(0, 3, 0, 0), {}, {3}},  // minutes stop at 120
      {TimeSpan::Of(1, 0, 0, 0), {}, {24}},
      {TimeSpan::Of(2, 0, 0, 0), {}, {}},  // hours stop at 20
  };
  for (const Case& c : cases) {
    recorder.events.clear();
    user.playTime = SerializeDateTime(c.played.Ticks);
    WinArena();
    EXPECT_EQ(recorder.Numbers("LogEvent_Count_AccuPlayTime_Min"), c.minutes) << c.played.TotalMinutes();
    EXPECT_EQ(recorder.Numbers("LogEvent_Count_AccuPlayTime_Hour"), c.hours) << c.played.TotalMinutes();
  }
}

// arenaFailedContinuousCount counts the losses that lead to a run, and stupidArenaPlayCount the
// battles played inside it, up to stupidArenaPlayMAX. The third loss starts a run, the fourth and
// fifth use up its 2 battles, and the sixth starts the next. A win inside a run also uses up a
// battle, but clears the losses.
TEST_F(ProgressTest, RepeatedLossesStartAnAssistedRun) {
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  LoseArena();
  LoseArena();
  EXPECT_FALSE(game.IsStupidArenaPlay());
  LoseArena();  // the third loss in a row exceeds 2
  EXPECT_EQ(game.ArenaResultType, eDungeonResultType::Failed);
  EXPECT_TRUE(game.IsStupidArenaPlay());
  EXPECT_EQ(user.stupidArenaPlayMAX, 2);  // 2.5 to the even neighbour
  LoseArena();
  EXPECT_EQ(user.stupidArenaPlayCount, 1);
  EXPECT_EQ(user.arenaFailedContinuousCount, 3);
  LoseArena();
  EXPECT_FALSE(game.IsStupidArenaPlay());
  // No win came between: the next loss starts another run.
  LoseArena();
  EXPECT_TRUE(game.IsStupidArenaPlay());
  EXPECT_EQ(user.stupidArenaPlayCount, 0);
  WinArena();
  EXPECT_EQ(user.stupidArenaPlayCount, 1);
  EXPECT_EQ(user.arenaFailedContinuousCount, 0);
  // The gold of a lost battle is the battle's own: 0 after each entry.
  const int gold = user.gold;
  LoseArena();
  EXPECT_EQ(user.gold, gold);
}

// A season includes its first instant and excludes its last: 2026-12-01 plus 28 days is
// 2026-12-29, then 2027-01-26. The last case falls on 2027-03-25, and season 4 ends on 2027-03-23,
// so StartSeason goes from 3 straight to 5.
TEST_F(ProgressTest, SeasonsRollOverAtTheirBoundaryInstant) {
  // Season 1 runs from 2026-12-01 for 28 days.
  SetClock(At(2026, 12, 10));
  Start();
  UserData& user = User();
  ASSERT_EQ(user.season, 1);
  struct Case {
    DateTime now;
    bool out;
    int seasonAfterStart;
  };
  const Case cases[] = {
      {At(2026, 12, 28, 23, 59, 59), false, 1},
      {At(2026, 12, 29), true, 2},  // the first instant of season 2
      {At(2026, 12, 29), false, 2},
      {At(2027, 1, 26), true, 3},
      {At(2027, 2, 23) + TimeSpan::Of(30, 0, 0, 0), true, 5},  // thirty days past season 3: two seasons on
  };
  for (const Case& c : cases) {
    SetClock(c.now);
    EXPECT_EQ(user.IsSeasonOut(), c.out) << c.now.ToString();
    if (c.out) user.StartSeason();
    EXPECT_EQ(user.season, c.seasonAfterStart) << c.now.ToString();
    EXPECT_FALSE(user.IsSeasonOut());
  }
}

// The two seasons restart separately: StartSeason renews the arena pass, and the PvP season still
// reads as out until StartSeasonPvP brings pvpSeason level with season.
TEST_F(ProgressTest, ASeasonStartRestartsPassesAndKeepsTrophies) {
  SetClock(At(2026, 12, 20));
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  WinArena();
  WinPvP();
  user.pvpTrophy = 250;  // in the second tier
  user.battlePassData.rewardFreeTier = 1;
  const int trophy = user.trophy;
  SetClock(At(2026, 12, 29, 8, 0));
  ASSERT_TRUE(user.IsSeasonOut());
  user.StartSeason();
  EXPECT_EQ(user.trophy, trophy);
  EXPECT_EQ(user.battlePassData.rewardFreeTier, 0);
  EXPECT_EQ(user.battlePassData.star, 3);  // the stars of the win that ended the season
  EXPECT_TRUE(user.IsPvPSeasonOut());
  const int skin = user.pvpBattlePassData.skinLimitedIndex;
  game.StartSeasonPvP();
  EXPECT_EQ(user.pvpSeason, user.season);
  EXPECT_FALSE(user.IsPvPSeasonOut());
  EXPECT_EQ(user.pvpTrophy, 100);  // the floor of the tier reached
  EXPECT_EQ(user.bestPvPSeasonTier, 2);
  EXPECT_EQ(user.bestPvPSeasonTrophy, 100);
  EXPECT_EQ(user.pvpBattlePassData.star, 0);
  // The limited skin moves on by one and wraps after three, so index 2 becomes 0.
  EXPECT_EQ(user.pvpBattlePassData.skinLimitedIndex, (skin + 1) % 3);
  user.trophy = 150;
  game.StartSeasonArena();
  EXPECT_EQ(user.trophy, 100);
}

// The index is that of the last arena whose opening trophies are reached: 99 gives 0, 100 gives 1,
// and 5000 stays at the last one, 2. Indexes count from 0 and arena numbers from 1.
TEST_F(ProgressTest, RoadsAreReadByTrophies) {
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  const std::tuple<int, int, int, float> cases[] = {
      // trophy, index, arena number, monster level
      {0, 0, 1, 1.f}, {60, 0, 1, 1.5f}, {99, 0, 1, 1.5f}, {100, 1, 2, 2.f}, {5000, 2, 3, 1.f},
  };
  for (const auto& [trophy, index, number, monster] : cases) {
    user.trophy = trophy;
    EXPECT_EQ(game.GetCurrentArenaIndex(), index) << trophy;
    EXPECT_EQ(game.GetCurrentArenaNum(), number) << trophy;
    EXPECT_FLOAT_EQ(game.GetMonsterLevel(), monster) << trophy;
    EXPECT_EQ(game.GetPrevArenaData(), index > 0 ? game.GetArenaData(index - 1) : nullptr);
  }
  EXPECT_EQ(game.GetArenaIndex(300), 2);
  EXPECT_EQ(game.GetArenaData(3), nullptr);
  EXPECT_EQ(game.GetArenaData(-1), nullptr);
  user.pvpTrophy = 150;
  EXPECT_EQ(game.GetCurrentPvPData(), game.GetPvPData(1));
  EXPECT_EQ(game.GetPrevPvPData(), game.GetPvPData(0));
}

// The battle record is made when first asked for, not at the entry. Entering PvP leaves made at 1,
// and the next GetDungeonData calls the factory and raises it to 2. The different castle health
// shows which battle a record belongs to.
TEST_F(ProgressTest, EntryResetsTheBattlesValuesAndTheBattleRecord) {
  Start();
  GameData& game = Data::Game();
  int made = 0;
  game.DungeonDataFactory = [&](GameData&, eDungeonType type) -> std::unique_ptr<DungeonData> {
    ++made;
    return std::make_unique<FixedDungeon>(type == eDungeonType::Arena ? 1.f : 0.5f);
  };
  EXPECT_EQ(game.GetDungeonData(), nullptr);  // no battle kind yet
  game.ArenaGold = game.ArenaStar = game.ArenaTropy = game.ArenaExp = game.ArenaCardTropy = 7;
  game.OnEnter_Arena();
  EXPECT_EQ(game.DungeonType, eDungeonType::Arena);
  EXPECT_EQ(game.ArenaGold + game.ArenaStar + game.ArenaTropy + game.ArenaExp + game.ArenaCardTropy, 0);
  EXPECT_EQ(game.GetCardData("Card_101")->useCount, 1);
  DungeonData* record = game.GetDungeonData();
  EXPECT_EQ(game.GetDungeonData(), record);
  EXPECT_EQ(Data::Dungeon(), record);
  EXPECT_FLOAT_EQ(record->GetCastleHPProgress(eTeamType::Mine), 1.f);
  game.OnEnter_PvP();
  EXPECT_EQ(made, 1);
  EXPECT_FLOAT_EQ(game.GetDungeonData()->GetCastleHPProgress(eTeamType::Mine), 0.5f);
  EXPECT_EQ(made, 2);

  // Cheers in a PvP battle, three at most; none in the arena.
  EXPECT_TRUE(game.IsPlayPvPWowSound());
  game.PvPWowSoundCount = 3;
  EXPECT_FALSE(game.IsPlayPvPWowSound());
  game.OnEnter_PvP();
  EXPECT_TRUE(game.IsPlayPvPWowSound());
  game.OnEnter_Arena();
  EXPECT_FALSE(game.IsPlayPvPWowSound());
}

// With no arena or tier rows a battle has nothing to credit, so only the result type changes. The
// readers fall back to arena number 1, monster level 1, index 0 and a null tier.
TEST(GameDataEmptyRoads, ResultsWithoutLaddersChangeOnlyTheResult) {
  Engine engine;
  ASSERT_TRUE(Data::Tables().LoadText("{}", "empty").ok);
  GameData& game = Data::Game();
  game.OnEnter_Arena();
  EXPECT_EQ(game.DungeonType, eDungeonType::None);  // no arena to enter
  game.Clear_Arena();
  EXPECT_EQ(game.ArenaResultType, eDungeonResultType::Clear);
  EXPECT_EQ(Data::User().win, 0);
  game.Failed_Arena();
  game.OnEnter_PvP();
  game.OnClear_PvP();
  EXPECT_EQ(game.PvPResultType, eDungeonResultType::Clear);
  EXPECT_EQ(Data::User().pvpWin, 0);
  EXPECT_EQ(game.GetCurrentArenaNum(), 1);
  EXPECT_FLOAT_EQ(game.GetMonsterLevel(), 1.f);
  EXPECT_EQ(game.GetCurrentPvPIndex(), 0);
  EXPECT_EQ(game.GetCurrentPvPData(), nullptr);
}

// The first tier opens at 50 here, so 10 crowns lie below the whole road. Index 0 is used all the
// same and its gold is given. At exactly 200 the second tier counts as reached.
TEST(GameDataPvPRoad, CrownsBelowTheFirstTierReadItsEntryLikeTheArenaRoad) {
  Engine engine;
  TableAsset asset;
  asset.Row("PvPTier_1", "PvPTier", R"("open_trophy": 50, "tire_num": 1, "reward_gold": 10)");
  asset.Row("PvPTier_2", "PvPTier", R"("open_trophy": 200, "tire_num": 2, "reward_gold": 20)");
  ASSERT_TRUE(Data::Tables().LoadText(asset.Text(), "fixture").ok);
  GameData& game = Data::Game();
  game.Start_PvP();
  UserData& user = game.User();
  user.pvpTrophy = 10;
  EXPECT_EQ(game.GetCurrentPvPIndex(), 0);
  EXPECT_EQ(game.GetCurrentPvPData(), game.GetPvPData(0));
  EXPECT_EQ(game.GetPrevPvPData(), nullptr);
  game.OnEnter_PvP();
  game.OnClear_PvP();
  EXPECT_EQ(game.PvPGold, 10);  // the first tier's gold
  EXPECT_EQ(user.bestPvPSeasonTier, 1);
  user.pvpTrophy = 200;
  EXPECT_EQ(game.GetCurrentPvPIndex(), 1);
}

}  // namespace
}  // namespace qm::testing
