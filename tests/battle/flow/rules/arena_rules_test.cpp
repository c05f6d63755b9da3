// The arena rules: the start with and without the battle tutorial, the
// summon timer and its sudden-death speed, the time-over tie-break against
// the portal, the loss's trophies and the focus rule.
#include <gtest/gtest.h>

#include "app/event_state_manager.h"
#include "app/popup_callback.h"
#include "data/card_data.h"
#include "battle/flow/dungeon_portal.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "rules_fixture.h"

namespace qm::testing {
namespace {

using Arena = RulesTest;

TEST_F(Arena, StartWithoutItsBannerStartsTheStageAtOnceAndCountsThePlay) {
  EnterRules();
  // Read before the start event, so the check below measures only what this start adds.
  int plays = user().playCount;
  EventStateManager::Send(EventName::OnStartDungeon);
  EXPECT_EQ(CountGame(std::string(EventName::OnStartStage)), 1);
  EXPECT_EQ(user().playCount, plays + 1);
  EXPECT_EQ(CountUI(std::string(EventName::OnStartTutorial)), 0);
}

TEST_F(Arena, FirstBattleWaitsForTheTutorialWithTheSlotsOff) {
  // Must come before EnterRules, so that the rules already find the battle tutorial open when they
  // are entered.
  game().TutorialCompletes.erase(int(eTutorialType::Battle));
  EnterRules();
  EventStateManager::Send(EventName::OnStartDungeon);
  EXPECT_EQ(CountGame(std::string(EventName::OnStartStage)), 0) << "the tutorial starts the stage itself";
  EXPECT_EQ(CountGame(std::string(EventName::ShotColliderEnable)), 1);
  EXPECT_EQ(CountGame(std::string(EventName::OnStartTutorial)), 0) << "the tutorial request goes to the UI only";
  ASSERT_EQ(CountUI(std::string(EventName::OnStartTutorial)), 1);
  EXPECT_FALSE(castle->enabled[0]);
}

// Measures the time from the stage start to the first summon, then from that summon to the next
// one in sudden death. With a full timer of 6 seconds the second wait is 6 / 1.5 = 4 seconds.
TEST_F(Arena, SummonTimerFillsOnceAWaveAndRunsHalfAgainAsFastInSuddenDeath) {
  PlacePortal();
  EnterRules();
  DungeonPortal* portal = dungeon().GetPortal();
  ASSERT_NE(portal, nullptr);
  // A round maximum and an empty timer make the expected waits plain numbers.
  portal->SummonTimeMax = 6;
  portal->SummonTime = 0;
  EventStateManager::Send(EventName::OnStartStage);
  double start = engine.time().time;
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnSummonMonster), 10));
  double normal = FirstGame(std::string(EventName::OnSummonMonster))->time - start;
  EXPECT_NEAR(normal, 6, 0.05);

  // Drops the first summon from the record; otherwise the search below would find that old event
  // and measure the wrong one.
  ClearHeard();
  dungeon().BattleType = eDungeonBattleType::SuddenDeath;
  start = engine.time().time;
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnSummonMonster), 10));
  double sudden = FirstGame(std::string(EventName::OnSummonMonster))->time - start;
  EXPECT_NEAR(sudden, 4, 0.05) << "1 + 0.5 times the speed";
}

// Starting health of the portal and the player's castle, who wins, and what each has left when the
// drain ends.
struct TieBreakCase {
  const char* name;
  float portal, castle;
  bool win;
  float portalLeft, castleLeft;
};

class TieBreakTest : public RulesTest, public ::testing::WithParamInterface<TieBreakCase> {};

// Each frame takes 2 from both, or what the weaker one has left. From 300.7 and 300.2, 149 hits
// leave 2.7 and 2.2; the last takes 2.2, so the portal keeps 0.5 and the castle falls. From 300
// each, 149 hits leave 2 and 2; the portal is hit first and falls, so the castle keeps its 2 and
// wins.
TEST_P(TieBreakTest, DrainsBothAlikePortalFirstAndTheLastFrameDealsTheRemainder) {
  const TieBreakCase& c = GetParam();
  EnterRules();
  dungeon().SetPortalHP(c.portal);
  dungeon().SetCastleHP(eTeamType::Mine, c.castle);
  EventStateManager::Send(EventName::OnStartStage);
  EventStateManager::Send(EventName::OnTimeOver);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);

  // The drain starts after 1 s of real time; then one hit a frame.
  int frames = 0;
  std::vector<float> hits;
  float lastPortal = dungeon().GetPortalHP();
  // The frame limit keeps a drain that never ends from hanging the test run; the count of hits
  // below would then fail.
  while (!FirstGame(std::string(EventName::OnGameEnd)) && frames < 500) {
    engine.Step();
    float now = dungeon().GetPortalHP();
    // Frames without a loss of health, such as those of the opening wait, are left out, so hits
    // holds the drain alone.
    if (now < lastPortal) hits.push_back(lastPortal - now);
    lastPortal = now;
    ++frames;
  }
  ASSERT_EQ(hits.size(), 150u);
  for (size_t i = 0; i < 149; ++i) ASSERT_NEAR(hits[i], 2, 1e-3) << "frame " << i;
  EXPECT_NEAR(dungeon().GetPortalHP(), c.portalLeft, 1e-3);
  EXPECT_NEAR(dungeon().GetCastleHP(eTeamType::Mine), c.castleLeft, 1e-3);
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEndDeal)), 0) << "no second end phase";
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 1);
  Run(2.1f);
  EXPECT_EQ(game().ArenaResultType, c.win ? eDungeonResultType::Clear : eDungeonResultType::Failed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TieBreakTest,
                         ::testing::Values(TieBreakCase{"CastleWeaker", 300.7f, 300.2f, false, 0.5f, 0},
                                           TieBreakCase{"EqualHealth", 300, 300, true, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the record holds a portal here, with 10 health against the castle's 50. The drain works on
// the record's numbers, so a missing actor must neither stop it nor keep the win from being
// announced.
TEST_F(Arena, TieBreakWithoutAPortalActorStillEndsTheBattle) {
  EnterRules();
  ASSERT_EQ(actors().PortalActor.Get(), nullptr);
  dungeon().SetPortalHP(10);
  dungeon().SetCastleHP(eTeamType::Mine, 50);
  EventStateManager::Send(EventName::OnTimeOver);
  Run(5);
  EXPECT_EQ(CountGame(std::string(EventName::OnClearStage)), 1);
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 1);
}

// Trophies before the loss, the number of deck cards that still earn a bonus, and the trophies
// left afterwards.
struct LossCase {
  const char* name;
  int trophies;
  int bonusCards;  // deck cards still under the bonus limit: 2 each
  int expected;
};

class LossTrophyTest : public RulesTest, public ::testing::WithParamInterface<LossCase> {};

// A loss costs 10 trophies less 2 for each bonus card. Two cards make it 10 - 4 = 6, so 20 becomes
// 14 and 3 stops at 0. Six cards give 12, more than the loss, and the player keeps all 20 instead
// of gaining 2.
TEST_P(LossTrophyTest, ALossTakesTheFailTrophiesLessTheCardBonusWhenDecidedNotOnConfirm) {
  const LossCase& c = GetParam();
  // A reference, so the cards added below join the game's real deck, which the bonus count and the
  // loss both read.
  std::vector<CardData*>& deck = game().CurrentDeckCardList;
  for (const char* key : {"Card_70001", "Card_70002", "Card_70003", "Card_70004"})
    if (int(deck.size()) < c.bonusCards) deck.push_back(game().GetCardData(key));
  ASSERT_GE(int(deck.size()), c.bonusCards);
  // Cards at 0 trophies still earn the bonus, cards at 50 no longer do. The count checked on the
  // next line confirms this split before the rules run.
  for (size_t i = 0; i < deck.size(); ++i) deck[i]->trophy = int(i) < c.bonusCards ? 0 : 50;
  ASSERT_EQ(game().GetCardTrophyBonusCount(), 2 * c.bonusCards);
  user().trophy = c.trophies;
  std::vector<int> before;
  for (CardData* card : deck) before.push_back(card->trophy);
  EnterRules();
  EventStateManager::Send(EventName::OnCastleDie, eTeamType::Mine);
  EXPECT_EQ(user().trophy, c.expected) << "taken as the loss is decided";
  // Every deck card loses 10 as well, but not below 0: a card at 50 drops to 40 and one at 0 stays
  // there.
  for (size_t i = 0; i < deck.size(); ++i) EXPECT_EQ(deck[i]->trophy, std::max(0, before[i] - 10));
  EXPECT_EQ(game().BattleResult.trophyBefore, c.trophies) << "kept for the popup";
  Run(2.1f);
  ASSERT_EQ(ui->received.empty(), false);
  const RecordingUIHub::Entry* popup = nullptr;
  for (const auto& e : ui->received)
    if (e.msg == "OpenGameFailedPopup") popup = &e;
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(IsType<PopupCallback>(popup->params));
  // Runs what the popup's confirm button would run. The trophy checks are repeated after it, since
  // taking the loss a second time here would go unnoticed otherwise.
  Cast<PopupCallback>(popup->params)->item1.OnConfirmCallback()();
  EXPECT_EQ(user().trophy, c.expected) << "the confirm takes nothing more";
  for (size_t i = 0; i < deck.size(); ++i) EXPECT_EQ(deck[i]->trophy, std::max(0, before[i] - 10));
  EXPECT_EQ(CountUI(std::string(EventName::LobbyScene)), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LossTrophyTest,
                         ::testing::Values(LossCase{"BonusSoftens", 20, 2, 14}, LossCase{"NeverBelowZero", 3, 2, 0},
                                           LossCase{"BonusAboveLossTakesNothing", 20, 6, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether focus is gained or lost, whether the tutorial is done, whether the end phase has begun,
// and how many pause requests must follow.
struct FocusCase {
  const char* name;
  bool focus, tutorialDone, stopped;
  int pauses;
};

class FocusTest : public RulesTest, public ::testing::WithParamInterface<FocusCase> {};

// The pause is asked for only when focus comes back, the tutorial is done and the battle is not in
// its end phase. Each of the other cases breaks one of these conditions and expects no popup.
TEST_P(FocusTest, RegainingFocusInPlayAsksForThePause) {
  const FocusCase& c = GetParam();
  if (!c.tutorialDone) game().TutorialCompletes.erase(int(eTutorialType::Battle));
  EnterRules();
  // Puts the battle into its end phase before the focus changes.
  if (c.stopped) EventStateManager::Send(EventName::OnClearStageDeal);
  view->OnApplicationFocus(c.focus);
  EXPECT_EQ(CountUI("OpenGamePausePopup"), c.pauses);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusTest,
                         ::testing::Values(FocusCase{"Gained", true, true, false, 1},
                                           FocusCase{"Lost", false, true, false, 0},
                                           FocusCase{"DuringTutorial", true, false, false, 0},
                                           FocusCase{"DuringEndPhase", true, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::testing
