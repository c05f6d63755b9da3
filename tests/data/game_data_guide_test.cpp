/*
 * Checks guide goals from two sides: as single GuideData objects built from a row key, and as the
 * chain GameData keeps in the profile's guideDataList. A goal takes its span from its table row
 * and its count either from live player state or from its own counter, depending on its type. In
 * the chain, Start_Guide picks the current goal, events or state changes move it, and
 * OnRewardGuide pays it and appends the next one. The fixture tests call Start first, because
 * goals read the running game behind Data::Game.
 */
#include "progress_fixture.h"

namespace qm::testing {
namespace {

// Guide_1 wins 2 battles, Guide_2 reaches level 10 from 5, Guide_3 plays a PvP battle.
std::vector<std::string> GuideKeys(const UserData& user) {
  std::vector<std::string> keys;
  for (const GuideData& guide : user.guideDataList) keys.push_back(guide.Key);
  return keys;
}

TEST_F(ProgressTest, AGoalThatStartsAboveThePlayerShowsProgressFromZero) {
  Start();
  GuideData guide("Guide_2");
  struct Case {
    int level;
    // A player below the start has the shortfall added to the span. At level 3, add is 5 - 3 = 2
    // and achieve is the span of 5 plus 2, so progress reads 0 of 7.
    int add, progress, achieve;
    float fraction;
    bool complete;
  };
  const Case cases[] = {
      {3, 2, 0, 7, 0.f, false},  // 0 of 7
      {5, 0, 0, 5, 0.f, false},
      {7, 0, 2, 5, 0.4f, false},  // 2 of 5
      {10, 0, 5, 5, 1.f, true},
  };
  for (const Case& c : cases) {
    // One goal object serves all cases: it holds no copy of the level, so each change shows at the
    // next call.
    User().level = c.level;
    EXPECT_EQ(guide.GetCount(), c.level);
    EXPECT_EQ(guide.GetAddCount(), c.add) << c.level;
    EXPECT_EQ(guide.GetProgressCount(), c.progress) << c.level;
    EXPECT_EQ(guide.GetAchieveCount(), c.achieve) << c.level;
    EXPECT_FLOAT_EQ(guide.GetProgress(), c.fraction) << c.level;
    EXPECT_EQ(guide.IsComplete(), c.complete) << c.level;
  }
}

TEST_F(ProgressTest, GoalsReadTheirProgressFromTheLiveStateByType) {
  LoadWith([](TableAsset& asset) {
    // Start and end are both 1, which makes the span zero.
    asset.Row("Guide_20", "Guide", R"("num": 20, "guide_type": "Arena", "start_count": 1, "end_count": 1)");
    asset.Row("Guide_21", "Guide", R"("num": 21, "guide_type": "SkinBuilding", "start_count": 0, "end_count": 1)");
    asset.Row("Guide_22", "Guide", R"("num": 22, "guide_type": "TrophyTrade", "start_count": 0, "end_count": 3)");
    asset.Row("Guide_23", "Guide", R"("num": 23, "guide_type": "TrophyShopBuilding", "start_count": 0, "end_count": 1)");
  });
  Start();
  GameData& game = Data::Game();
  // A goal without a span reads complete as soon as it is reached, not 0 / 0.
  GuideData arena("Guide_20");
  EXPECT_EQ(arena.GetAchieveCount(), 0);
  EXPECT_TRUE(arena.IsComplete());
  EXPECT_FLOAT_EQ(arena.GetProgress(), 1.f);
  // Completion is read live and not latched, so falling below the start opens the goal again.
  User().bestArena = 0;
  EXPECT_FALSE(arena.IsComplete());
  EXPECT_FLOAT_EQ(arena.GetProgress(), 0.f);

  GuideData workshop("Guide_21"), trades("Guide_22"), trophyShop("Guide_23");
  EXPECT_EQ(workshop.GetCount(), 0);
  // A building goal turns the existence flag into a count of 0 or 1.
  game.BuildingSkinData()->isExist = true;
  EXPECT_EQ(workshop.GetCount(), 1);
  game.BuildingTrophyShopData()->accuTradeCount = 2;
  // The trades count although the shop does not exist yet; the two trophy shop goals read separate
  // fields.
  EXPECT_EQ(trades.GetCount(), 2);
  EXPECT_EQ(trophyShop.GetCount(), 0);
  game.BuildingTrophyShopData()->isExist = true;
  EXPECT_EQ(trophyShop.GetCount(), 1);
  // Counting by event touches only goals of that type.
  workshop.AssignGuide(eGuideType::BattleWin, 3);
  EXPECT_EQ(workshop.count, 0);
  GuideData wins("Guide_1");
  wins.AssignGuide(eGuideType::BattleWin, 3);
  EXPECT_EQ(wins.GetCount(), 3);
  // A goal whose row left the table keeps its counter and never completes.
  GuideData gone("Guide_Gone");
  gone.count = 9;
  EXPECT_EQ(gone.GetCount(), 9);
  EXPECT_FALSE(gone.IsComplete());
}

TEST_F(ProgressTest, TheGuideChainRunsOneGoalAtATimeAndEndsAfterItsLastReward) {
  Start();
  GameData& game = Data::Game();
  game.Start_Guide();  // the card-upgrade chapter is not done yet
  EXPECT_EQ(game.CurrentGuideData(), nullptr);
  // True although no goal is running yet.
  EXPECT_TRUE(game.IsNextGuide());
  game.SetForceTutorialComplete(eTutorialType::CardUpgrade);
  game.Start_Guide();
  ASSERT_NE(game.CurrentGuideData(), nullptr);
  EXPECT_EQ(game.CurrentGuideData()->Key, "Guide_1");
  EXPECT_EQ(game.GetGuideQuestType(), eGuideType::BattleWin);

  // Guide_1 needs two wins, and the PvP event between them must not stand in for the second.
  WinArena();
  EXPECT_FALSE(game.IsGuideComplete());
  game.AssignGuide(eGuideType::PvPPlay, 1);  // not this goal's type
  WinArena();
  EXPECT_TRUE(game.IsGuideComplete());
  // Paying also appends the next goal, so Guide_2 is current without another Start_Guide.
  game.OnRewardGuide();
  EXPECT_EQ(game.CurrentGuideData()->Key, "Guide_2");
  // A paid goal stays in the list as the record of how far the chain got.
  EXPECT_TRUE(User().guideDataList[0].isRewarded);
  User().level = 10;
  EXPECT_TRUE(game.IsGuideComplete());
  game.OnRewardGuide();
  EXPECT_EQ(game.GetGuideQuestType(), eGuideType::PvPPlay);
  EXPECT_FALSE(game.IsNextGuide());
  // Entering PvP counts the play by itself; no AssignGuide call is needed here.
  game.OnEnter_PvP();
  EXPECT_TRUE(game.IsGuideComplete());
  game.OnRewardGuide();
  EXPECT_EQ(game.CurrentGuideData(), nullptr);
  EXPECT_FALSE(game.IsGuideComplete());
  EXPECT_EQ(game.GetGuideQuestType(), eGuideType::None);
  EXPECT_EQ(GuideKeys(User()), (std::vector<std::string>{"Guide_1", "Guide_2", "Guide_3"}));
  game.AssignGuide(eGuideType::PvPPlay, 1);  // nothing to count into
  // With no current goal, a reward call neither pays nor appends.
  game.OnRewardGuide();
  EXPECT_EQ(User().guideDataList.size(), 3u);

  // At the next start, every goal paid and no row after the last: still none.
  game.CurrentGuideIndex = -1;
  // With the index back at -1, the position has to come from the saved records alone.
  game.Start_Guide();
  EXPECT_EQ(game.CurrentGuideData(), nullptr);
}

TEST_F(ProgressTest, AChainThatGrewAfterItsLastRewardGoesOnWithTheNewRow) {
  LoadWith([](TableAsset& asset) {
    asset.Row("Guide_4", "Guide", R"("num": 4, "guide_type": "PvPPlay", "start_count": 0, "end_count": 2)");
  });
  Start();
  GameData& game = Data::Game();
  UserData& user = User();
  // A profile that paid the three goals the table had then.
  for (const char* key : {"Guide_1", "Guide_2", "Guide_3"}) {
    GuideData paid(key);
    paid.isRewarded = true;
    user.guideDataList.push_back(paid);
  }
  game.SetForceTutorialComplete(eTutorialType::CardUpgrade);
  game.Start_Guide();
  ASSERT_NE(game.CurrentGuideData(), nullptr);
  EXPECT_EQ(game.CurrentGuideData()->Key, "Guide_4");
  EXPECT_FALSE(game.CurrentGuideData()->isRewarded);
  // The three paid records stay and one is appended for the new row.
  EXPECT_EQ(user.guideDataList.size(), 4u);
}

TEST_F(ProgressTest, AnUnpaidLastGoalStaysCurrentAtTheNextStart) {
  Start();
  GameData& game = Data::Game();
  GuideData last("Guide_3");
  last.count = 1;
  // The list copies its elements, so last must have its count before this line.
  User().guideDataList = {GuideData("Guide_1"), GuideData("Guide_2"), last};
  User().guideDataList[0].isRewarded = User().guideDataList[1].isRewarded = true;
  game.SetForceTutorialComplete(eTutorialType::CardUpgrade);
  game.Start_Guide();
  ASSERT_NE(game.CurrentGuideData(), nullptr);
  EXPECT_EQ(game.CurrentGuideData()->Key, "Guide_3");
  EXPECT_TRUE(game.IsGuideComplete());
}

TEST(GuideWithoutRows, AnEmptyGuideTableStartsNoChain) {
  Engine engine;
  ASSERT_TRUE(Data::Tables().LoadText("{}", "empty").ok);
  GameData& game = Data::Game();
  game.OnGuide();
  game.OnRewardGuide();
  EXPECT_EQ(game.CurrentGuideData(), nullptr);
  EXPECT_TRUE(game.User().guideDataList.empty());
  // This is true even with no rows at all, so it is no proof that a next row exists.
  EXPECT_TRUE(game.IsNextGuide());
}

}  // namespace
}  // namespace qm::testing
