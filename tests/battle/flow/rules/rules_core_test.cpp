// The rules core on stepped frames: the play timer with sudden death and
// time over, the mana refill, paying for and placing a launch, the end
// phase and final stop, and the refusals of end messages that come late.
#include <gtest/gtest.h>

#include <cmath>

#include "app/event_state_manager.h"
#include "app/game_state_manager.h"
#include "battle/units/game_unit_model.h"
#include "battle/units/pc_status.h"
#include "data/artifact_data.h"
#include "data/card_data.h"
#include "engine/input/haptics.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "rules_fixture.h"

namespace qm::testing {
namespace {

using Rules = RulesTest;

// The timer takes its first second in the same call that starts it, so R is 34 at 0 s and 34 - k
// after the tick k seconds in. That puts 30 at 4 s, 0 at 34 s and time over at 35 s, which are the
// figures the checks below rest on.
TEST_F(Rules, PlayTimerTicksAtOnceThenEntersSuddenDeathCountsDownAndEndsOneSecondAfterZero) {
  EnterRules();
  dungeon().PlayRemainTime = 35;
  double start = engine.time().time;
  EventStateManager::Send(EventName::OnStartStage);
  EXPECT_FLOAT_EQ(dungeon().PlayRemainTime, 34) << "the first second is taken when the timer starts";
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnTimeOver), 60));

  Heard sudden = *FirstGame(std::string(EventName::OnSuddenDeath));
  // R reached 30 at the tick 4 s in; the tick a second later finds it there.
  EXPECT_NEAR(sudden.time - start, 5, 1e-6);
  EXPECT_FLOAT_EQ(sudden.remain, 30) << "sent before the same tick takes R to 29";
  // The count is sent after its tick has lowered R, unlike the sudden death message: 0 is heard at
  // 34 s, when R has just gone from 1 to 0. Time over then comes on the tick after that, one
  // second later.
  std::vector<float> counts;
  double lastCount = 0;
  for (const Heard& h : heardGame)
    if (h.msg == EventName::OnSuddenDeathCountDown) {
      counts.push_back(h.remain);
      lastCount = h.time;
    }
  EXPECT_EQ(counts, (std::vector<float>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  Heard over = *FirstGame(std::string(EventName::OnTimeOver));
  EXPECT_NEAR(over.time - lastCount, 1, 1e-6);
  EXPECT_NEAR(over.time - start, 35, 1e-6);
  EXPECT_EQ(dungeon().BattleType, eDungeonBattleType::TimeOver);
  // Time over also stops the battle, and later tests rely on this flag to refuse giving up.
  EXPECT_TRUE(rules->Model->isStopDungeon);
}

// The recovery figure is seconds per point of mana, so one second of play yields 1 / recovery.
// Mana is set back to 0 between the two runs so that both gains are measured from the same start.
TEST_F(Rules, ManaRefillsPerStepAndTwiceAsFastInSuddenDeath) {
  EnterRules();
  float recovery = dungeon().GetCastleMPRecoverySecond(eTeamType::Mine);
  ASSERT_GT(recovery, 0);
  dungeon().SetCastleMP(eTeamType::Mine, 0);
  EventStateManager::Send(EventName::OnStartStage);
  Run(1);
  float normal = dungeon().GetCastleMP(eTeamType::Mine);
  EXPECT_NEAR(normal, 1 / recovery, 1e-3);
  dungeon().SetCastleMP(eTeamType::Mine, 0);
  // The type is written straight into the record, so the doubled rate is tested without playing
  // the timer down to 30.
  dungeon().BattleType = eDungeonBattleType::SuddenDeath;
  Run(1);
  EXPECT_NEAR(dungeon().GetCastleMP(eTeamType::Mine), 2 * normal, 1e-3);
  EXPECT_GT(castle->mpRefreshes, 0);
}

TEST_F(Rules, StartStageEnablesAndFillsThePlayerSlots) {
  EnterRules();
  EXPECT_FALSE(castle->enabled[0]) << "entry leaves the slots deaf";
  EXPECT_EQ(castle->exits[0], 1);
  // Emptying the recorder's slot by hand shows that the start message deals the card again from
  // the record, rather than the slot merely keeping what it got on entry.
  castle->cards[1] = nullptr;
  EventStateManager::Send(EventName::OnStartStage);
  EXPECT_TRUE(castle->enabled[0] && castle->enabled[1]);
  EXPECT_EQ(castle->cards[1], dungeon().GetDungeonCard(eTeamType::Mine, 1));
  EventStateManager::Send(EventName::ShotColliderEnable, false);
  EXPECT_FALSE(castle->enabled[0] || castle->enabled[1]);
}

// One launch of a card that costs 3, with the outcome expected of it.
struct LaunchCase {
  const char* name;
  float mana;           // before the launch
  int slot;             // where the launched card sits: 0, 1 or -1 for none
  bool paid;            // the launch went through
  const char* side;     // "ShotLeft" / "ShotRight" / "" for none
};

class LaunchTest : public RulesTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, PaysPlacesAndCyclesTheHand) {
  const LaunchCase& c = GetParam();
  EnterRules();
  CardData* card = game().GetCardData("Card_70001");  // cost 3
  ASSERT_NE(card, nullptr);
  // With slot -1 the hand stays as entry dealt it, and the launch is still expected to go through
  // and report the left side.
  if (c.slot >= 0) dungeon().SetDungeonCard(eTeamType::Mine, c.slot, card);
  dungeon().SetCastleMP(eTeamType::Mine, c.mana);
  UnitCharacter* unit = Character("Card_70001", {0, -4});
  ASSERT_NE(unit, nullptr);
  // Entry and setup may already have sent messages, so the lists are emptied to make the counts
  // below belong to this launch alone.
  ClearHeard();
  EventStateManager::Send(EventName::CharacterShot, CreateEventParam(card, static_cast<GameActor*>(unit),
                                                                     static_cast<PCStatus*>(nullptr), Vector3{0, -4, 0},
                                                                     Vector2{0, -2}, Vector2{0, 2}));
  // A paid launch from 5 leaves 2, while a refused one at 2.9 leaves 2.9, with no part payment.
  EXPECT_NEAR(dungeon().GetCastleMP(eTeamType::Mine), c.paid ? c.mana - 3 : c.mana, 1e-5);
  // The comparison turns into 1 or 0, so this checks both that the right side is named and that it
  // is named exactly once.
  EXPECT_EQ(CountGame("ShotLeft"), std::string(c.side) == "ShotLeft");
  EXPECT_EQ(CountGame("ShotRight"), std::string(c.side) == "ShotRight");
  if (!c.paid) {
    EXPECT_EQ(CountUI("ShotLeft") + CountUI("ShotRight"), 0);
    return;
  }
  // A paid launch moves the unit under the view's unit root.
  EXPECT_EQ(unit->transform().parent(), view->GoUnitRoot.Get());
  // The slide is a unit vector from the launch position (0, -4) to the destination (0, 2), which
  // gives (0, 1).
  Vector3 slide = unit->UnitModel()->SlingDirection;
  EXPECT_NEAR(slide.x, 0, 1e-5);
  EXPECT_NEAR(slide.y, 1, 1e-5) << "slides towards the destination";
}

// Mana of exactly 3 must be enough and 2.9 must not, which pins the comparison with the cost at
// its edge.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchTest,
                         ::testing::Values(LaunchCase{"ExactMana", 3, 0, true, "ShotLeft"},
                                           LaunchCase{"RightSlot", 5, 1, true, "ShotRight"},
                                           LaunchCase{"InNoSlot", 5, -1, true, "ShotLeft"},
                                           LaunchCase{"TooPoor", 2.9f, 0, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rules, PaidLaunchPutsItsKeyLastAndTheEmptiedSlotTakesTheNext) {
  EnterRules();
  DungeonCardData& hand = dungeon().GetCastle(eTeamType::Mine)->Card;
  CardData* knight = game().GetCardData("Card_70001");
  hand.Cards[0] = knight;
  ASSERT_FALSE(hand.CardKeyList.empty());
  // The key is copied before the launch, because the launch takes it off the front of the list.
  std::string next = hand.CardKeyList.front();
  size_t length = hand.CardKeyList.size();
  dungeon().SetCastleMP(eTeamType::Mine, 3);
  UnitCharacter* unit = Character("Card_70001", {0, -4});
  // The handler is called directly here, so the result does not depend on how a message is
  // unpacked.
  rules->OnShotGameActor(knight, unit, nullptr, {0, -4, 0}, {0, -1, 0}, {0, 2, 0});
  EXPECT_EQ(hand.CardKeyList.back(), "Card_70001");
  EXPECT_EQ(hand.CardKeyList.size(), length) << "one key out to the slot, one back";
  ASSERT_NE(hand.Cards[0], nullptr);
  EXPECT_EQ(hand.Cards[0]->Key, next);
}

// Position and destination are both (0, -4), so there is no direction to normalise. The slide has
// to come out as zero and not as NaN from a division by zero length; the fifth argument differs
// and does not matter.
TEST_F(Rules, ZeroLengthLaunchSlidesNowhere) {
  EnterRules();
  CardData* knight = game().GetCardData("Card_70001");
  dungeon().SetCastleMP(eTeamType::Mine, 10);
  UnitCharacter* unit = Character("Card_70001", {0, -4});
  rules->OnShotGameActor(knight, unit, nullptr, {0, -4, 0}, {0, -2, 0}, {0, -4, 0});
  Vector3 slide = unit->UnitModel()->SlingDirection;
  EXPECT_TRUE(std::isfinite(slide.x) && std::isfinite(slide.y));
  EXPECT_FLOAT_EQ(slide.Magnitude(), 0);
}

TEST_F(Rules, LuckyRefundIsDrawnOnlyForAPaidLaunch) {
  ArtifactData* rune = game().GetArtifactData("Rune_SlingShotCostLucky");
  ASSERT_NE(rune, nullptr);
  // The rune is owned and levelled before the rules are entered and before the status is built, so
  // both start with it in place.
  rune->SetIsExist(true);
  rune->SetLevel(1);
  EnterRules();
  CardData* knight = game().GetCardData("Card_70001");
  PCStatusSingle status("Card_70001");
  // The fixture's row has a base of 1 and no increase, so level 1 reads 1, and the paid launch
  // below is expected to bring the refund.
  ASSERT_FLOAT_EQ(status.GetArtifactValue("Rune_SlingShotCostLucky"), 1);
  UnitCharacter* unit = Character("Card_70001", {0, -4});

  // Mana of 1 is below the cost of 3, so the launch is refused before any refund is drawn.
  dungeon().SetCastleMP(eTeamType::Mine, 1);
  rules->OnShotGameActor(knight, unit, &status, {0, -4, 0}, {0, -2, 0}, {0, 2, 0});
  EXPECT_EQ(CountUI("OnManaPotionEffect"), 0) << "a refused launch earns nothing";

  dungeon().SetCastleMP(eTeamType::Mine, 3);
  rules->OnShotGameActor(knight, unit, &status, {0, -4, 0}, {0, -2, 0}, {0, 2, 0});
  EXPECT_FLOAT_EQ(dungeon().GetCastleMP(eTeamType::Mine), 0) << "the cost is paid at once, the refund comes later";
  EXPECT_EQ(CountUI("OnManaPotionEffect"), 1);
  EXPECT_EQ(CountGame("OnManaPotionEffect"), 0) << "the refund travels to the UI only";
}

// Follows a win through its two stages: the end phase in slow motion at 0.3, then the full stop at
// 0. The waits are measured on unscaled time, since battle time runs slow in the first stage and
// stands still in the second.
TEST_F(Rules, EndPhaseThenResultInOrderAtTheirScalesAndRealWaits) {
  Data::Option().isVibration = true;
  EnterRules();
  EventStateManager::Send(EventName::OnStartStage);
  Run(1);
  auto& haptics = engine.Service<Haptics>();
  // Earlier calls are dropped so that the single call checked below is the one made by the end
  // phase.
  haptics.ClearCalls();
  double dealAt = engine.time().unscaledTime;
  EventStateManager::Send(EventName::OnClearStageDeal);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.3f);
  EXPECT_TRUE(rules->Model->isStopDungeon);
  EXPECT_FALSE(castle->enabled[0]);
  ASSERT_EQ(haptics.calls().size(), 1u);
  EXPECT_EQ(haptics.calls()[0], (HapticCall{HapticKind::Continuous, 0.5f, 0.7f, 1}));

  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnClearStage), 3));
  EXPECT_NEAR(FirstGame(std::string(EventName::OnClearStage))->realTime - dealAt, 1, 0.05);
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnGameEnd), 1));
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  double endAt = engine.time().unscaledTime;
  EXPECT_EQ(game().ArenaResultType, eDungeonResultType::Clear) << "written as the outcome is decided";
  EXPECT_TRUE(game().BattleResult.committed);
  EXPECT_EQ(CountUI("OpenGameClearPopup"), 0) << "the popup follows 2 s of real time later";
  while (engine.time().unscaledTime - endAt < 2.1) engine.Step();
  EXPECT_EQ(CountUI("OpenGameClearPopup"), 1);

  // Other messages may arrive in between, so only the four that mark the ending are kept. The
  // outcome is announced by OnGameEndDeal before the slowed second, and OnClearStage and OnGameEnd
  // follow after it.
  std::vector<std::string> order;
  for (const std::string& name : GameNames())
    if (name == EventName::OnClearStageDeal || name == EventName::OnGameEndDeal || name == EventName::OnClearStage ||
        name == EventName::OnGameEnd)
      order.push_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"OnClearStageDeal", "OnGameEndDeal", "OnClearStage", "OnGameEnd"}));
}

// The first outcome wins. Rival messages are sent at two moments, during the end phase and again
// after the result, and neither may add a second ending or turn the clear into a failure.
TEST_F(Rules, EndMessagesAfterTheOutcomeIsFixedChangeNothing) {
  EnterRules();
  EventStateManager::Send(EventName::OnStartStage);
  EventStateManager::Send(EventName::OnClearStageDeal);
  EventStateManager::Send(EventName::OnCastleDealDie, eTeamType::Mine);  // both fall in one frame
  EventStateManager::Send(EventName::OnPauseFailedStage);                // the back key during the end phase
  // The one announcement belongs to the clear; the castle's fall and the back key added none.
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEndDeal)), 1);
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnClearStage), 3));
  Run(1.5f);
  EventStateManager::Send(EventName::OnCastleDie, eTeamType::Mine);
  EventStateManager::Send(EventName::OnPauseFailedStage);
  // Three seconds of real time outlast the 2 s popup delay, so a failure popup set off by the late
  // messages would have had time to show.
  double end = engine.time().unscaledTime;
  while (engine.time().unscaledTime - end < 3) engine.Step();
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 1);
  EXPECT_EQ(game().ArenaResultType, eDungeonResultType::Clear);
  EXPECT_EQ(CountUI("OpenGameFailedPopup"), 0);
  EXPECT_EQ(CountUI("OpenGameClearPopup"), 1);
}

// The same give-up message is sent twice, first with the battle stopped and then with the flags
// lowered, to show that the flags are what refuses it.
TEST_F(Rules, GivingUpInPlayLosesButNotOnceTheBattleStopped) {
  EnterRules();
  EventStateManager::Send(EventName::OnStartStage);
  EventStateManager::Send(EventName::OnTimeOver);  // the tie-break stops the battle
  EventStateManager::Send(EventName::OnPauseFailedStage);
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 0);

  // Both flags are lowered by hand to put the rules back in play.
  rules->Model->isStopDungeon = false;
  rules->Model->isResultDecided = false;
  EventStateManager::Send(EventName::OnPauseFailedStage);
  // No frame runs between the message and this check, so giving up in play ends the game within
  // the call itself, without a slowed end phase.
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 1);
}

}  // namespace
}  // namespace qm::testing
