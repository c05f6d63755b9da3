// The PvP rules: the start through the network check and the two artifact
// choices, mana for both castles, the tie-break between the castles, the
// win and loss with their popups, the network alert, the focus rule and
// the artifact refresh of units waiting in either castle's slots.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/alert_popup_param.h"
#include "app/event_state_manager.h"
#include "app/game_state_manager.h"
#include "app/popup_callback.h"
#include "battle/flow/rules/game_dungeon_pvp_state.h"
#include "battle/units/ability_data.h"
#include "battle/units/actor_data.h"
#include "data/dungeon_castle_data.h"
#include "battle/units/unit_character.h"
#include "data/user_data.h"
#include "foundation/date_time.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "rules_fixture.h"
#include "units_fixture.h"

namespace qm::testing {
namespace {

// A recording castle that also counts the battle's start and stop and
// shows a chosen unit as waiting in its slots.
class PvPCastle : public RecordingCastle {
 public:
  // Counters rather than flags, so a castle started twice by one stage start would be noticed.
  int starts = 0, stops = 0;
  Ref<GameActor> waiting[SlotCount];

  void OnStartDungeon() override { ++starts; }
  void OnStopDungeon() override { ++stops; }
  // A slot that no test has filled gives null, like a castle slot with no unit waiting.
  GameActor* SlotShotActor(int i) const override { return waiting[i].Get(); }
};

// Sets up a PvP battle with two recording castles and a view, but leaves entering the rules to
// each test, so that health, network or profile can be changed first.
class PvPRules : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Has to be in place before OnEnter_PvP, which builds the two sides. From then on both are
    // TestSide objects, and the cast in side() relies on that.
    game().PlayerUserDataFactory = [](GameData& g, ePlayerUserKind) { return std::make_unique<TestSide>(g); };
    game().OnEnter_PvP();
    ASSERT_NE(game().GetDungeonData(), nullptr);
    GameObject& root = engine.world().CreateObject("PvPView");
    GameObject& units = engine.world().CreateObject("PvPUnitRoot");
    mine = &engine.world().CreateObject("CastleMine").AddComponent<PvPCastle>();
    enemy = &engine.world().CreateObject("CastleEnemy").AddComponent<PvPCastle>();
    enemy->team = eTeamType::Enemy;
    pvpView = &root.AddComponent<GameDungeonPvPView>();
    pvpView->GoUnitRoot = Ref<Transform>(&units.transform());
    // The player's castle comes first and the opponent's second.
    pvpView->DungeonCastles = {Ref<IDungeonCastle>(mine), Ref<IDungeonCastle>(enemy)};
    for (eTeamType team : {eTeamType::Mine, eTeamType::Enemy}) {
      ASSERT_NE(dungeon().GetCastle(team), nullptr);
      // Gives both castles the same plain health, so neither side is ahead unless a test says so.
      dungeon().GetCastle(team)->StageHPMAX = 1000;
      dungeon().SetCastleHP(team, 1000);
    }
  }

  GameDungeonPvPState& EnterPvPRules() {
    pvp = GameStateManager::Instance().AddSubStateImmediately<GameDungeonPvPState>();
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and can't
    // be used in a function that returns one.
    EXPECT_NE(pvp, nullptr);
    return *pvp;
  }

  TestSide& side(eTeamType team) {
    // The static cast does no check at run time; it holds because SetUp's factory creates nothing
    // but TestSide.
    return static_cast<TestSide&>(team == eTeamType::Mine ? *game().PVPUserMineData : *game().PVPUserEnemyData);
  }

  // The last UI request of that name; null when none.
  const RecordingUIHub::Entry* LastUI(const std::string& msg) const {
    // Goes through all requests and lets later matches replace earlier ones, so the newest one
    // remains.
    const RecordingUIHub::Entry* found = nullptr;
    for (const auto& e : ui->received)
      if (e.msg == msg) found = &e;
    return found;
  }

  // Stands in for the artifact popups: both sides choose, then each popup
  // closes; `thinking` seconds pass in the first. Returns the elapsed
  // seconds the second popup was given.
  float AnswerArtifactPopups(float thinking) {
    const RecordingUIHub::Entry* select = LastUI(std::string(EventName::OpenGamePvPArtifactSelectPopup));
    EXPECT_NE(select, nullptr);
    // The helper returns -1 when a popup is missing or carries the wrong data. No real wait can be
    // negative, so the caller's check fails as well.
    if (!select || !IsType<PopupCallback>(select->params)) return -1;
    // Keeps its own copy of the callback, as more UI requests are recorded before and after it is
    // called.
    std::function<void()> closeSelect = Cast<PopupCallback>(select->params)->item1.OnCloseCallback();
    Run(thinking);
    AdvanceDeviceClock(thinking);  // the game clock follows the device clock here
    // Both sides need their artifact before the first popup closes, since closing it is what
    // brings up the second.
    side(eTeamType::Mine).Choose("Rune_CharacterSling", 1);
    side(eTeamType::Enemy).Choose("Rune_CharacterSling", 1);
    closeSelect();
    const RecordingUIHub::Entry* after = LastUI(std::string(EventName::OpenGamePvPArtifactSelectAfterPopup));
    EXPECT_NE(after, nullptr);
    if (!after) return -1;
    // The second popup carries two items, the elapsed seconds and its callbacks. The cast gives
    // null for any other parameter type.
    auto* params = dynamic_cast<const EventParam<EventItem<float>, EventItem<PopupCallback>>*>(after->params.get());
    EXPECT_NE(params, nullptr);
    if (!params) return -1;
    float elapsed = params->item1;
    std::function<void()> closeAfter = params->item2.OnCloseCallback();
    // Closing the second popup is what lets the stage start, so the caller can check for it right
    // after this helper returns.
    closeAfter();
    return elapsed;
  }

  void AdvanceDeviceClock(double seconds) {
    // Adding 0.5 before the cut to whole milliseconds rounds to the nearest one; a product like
    // 5099.9999 would otherwise lose a millisecond.
    engine.device().clock.Advance(std::chrono::milliseconds(int64_t(seconds * 1000.0 + 0.5)));
  }

  // Some tests switch the network off. It is restored before the base class tears down, so that no
  // later step runs without it.
  void TearDown() override {
    engine.device().reachability = NetworkReachability::ViaLocalAreaNetwork;
    RulesTest::TearDown();
  }

  // Stays null until a test calls EnterPvPRules; SetUp fills the other three.
  GameDungeonPvPState* pvp = nullptr;
  GameDungeonPvPView* pvpView = nullptr;
  PvPCastle* mine = nullptr;
  PvPCastle* enemy = nullptr;
};

// Entering the rules reaches each castle exactly once and must not start the stage by itself.
TEST_F(PvPRules, EntryEntersBothCastlesWithTheirSides) {
  EnterPvPRules();
  EXPECT_EQ(mine->entered, 1);
  EXPECT_EQ(enemy->entered, 1);
  EXPECT_EQ(CountGame(std::string(EventName::OnStartStage)), 0);
}

TEST_F(PvPRules, StartWaitsHalfASecondThenTwoArtifactChoicesThenTheStage) {
  EnterPvPRules();
  EventStateManager::Send(EventName::OnStartDungeon);
  // The two runs stop at 0.45 and 0.55 seconds, one on either side of the half-second wait.
  Run(0.45f);
  EXPECT_EQ(CountUI(std::string(EventName::OpenGamePvPArtifactSelectPopup)), 0) << "not before 0.5 s";
  Run(0.1f);
  ASSERT_EQ(CountUI(std::string(EventName::OpenGamePvPArtifactSelectPopup)), 1);
  EXPECT_EQ(CountGame(std::string(EventName::OnStartStage)), 0) << "the stage waits for the choices";

  float elapsed = AnswerArtifactPopups(3);
  EXPECT_NEAR(elapsed, 3, 0.05) << "the seconds spent in the first choice";
  EXPECT_EQ(CountGame(std::string(EventName::OnStartStage)), 1);
  EXPECT_EQ(mine->starts, 1);
  EXPECT_EQ(enemy->starts, 1) << "the castle AI starts with the stage";
  // Both slots of both castles are usable once the stage runs.
  EXPECT_TRUE(mine->enabled[0] && mine->enabled[1]);
  EXPECT_TRUE(enemy->enabled[0] && enemy->enabled[1]);
}

TEST_F(PvPRules, NoNetworkAtTheStartStopsTimeAndItsConfirmGivesTheBattleUp) {
  EnterPvPRules();
  // Cut after the rules are entered but before the start event, so the check at the end of the
  // half-second wait is the one that finds it.
  engine.device().reachability = NetworkReachability::NotReachable;
  user().pvpContinueWin = 3;
  EventStateManager::Send(EventName::OnStartDungeon);
  Run(0.6f);
  EXPECT_EQ(CountUI(std::string(EventName::OpenGamePvPArtifactSelectPopup)), 0);
  EXPECT_EQ(CountGame(std::string(EventName::OnNetworkNotConnection)), 1);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  const RecordingUIHub::Entry* alert = LastUI(std::string(EventName::OpenAlertPopup));
  ASSERT_NE(alert, nullptr);
  ASSERT_TRUE(IsType<AlertPopupParam>(alert->params));
  const AlertPopupParam& param = Cast<AlertPopupParam>(alert->params)->item1;
  // The mask must equal Confirm exactly: with any further button the player could leave the alert
  // without giving up the battle.
  EXPECT_EQ(param.PopupButtonMask, int(ePopupButtonType::Confirm));
  EXPECT_FALSE(param.Description().empty());

  ASSERT_TRUE(bool(param.callback.onConfirmCallback));
  // Confirming must count as a forfeit and go through the normal end of a battle, once, although
  // time is stopped.
  param.callback.onConfirmCallback();
  EXPECT_EQ(CountGame(std::string(EventName::OnPauseFailedStage)), 1);
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 1);
  // Long enough for the lose popup, which still has to appear while the time scale is 0.
  Run(2.1f);
  EXPECT_EQ(game().PvPResultType, eDungeonResultType::Failed);
  EXPECT_EQ(CountUI("OpenGamePvPLosePopup"), 1);
  EXPECT_EQ(user().pvpContinueWin, 0) << "the given-up battle's loss ends the streak, confirmed or not";
}

TEST_F(PvPRules, BothCastlesFillTheirManaEachAtItsOwnPace) {
  EnterPvPRules();
  // Both start empty, so the mana after one second is exactly what was recovered.
  dungeon().SetCastleMP(eTeamType::Mine, 0);
  dungeon().SetCastleMP(eTeamType::Enemy, 0);
  EventStateManager::Send(EventName::OnStartStage);
  Run(1);
  for (eTeamType team : {eTeamType::Mine, eTeamType::Enemy}) {
    SCOPED_TRACE(int(team));
    float recovery = dungeon().GetCastleMPRecoverySecond(team);
    ASSERT_GT(recovery, 0);
    // The recovery value is the number of seconds per point, not points per second: at 2.5, one
    // second gives 1 / 2.5 = 0.4 mana.
    EXPECT_NEAR(dungeon().GetCastleMP(team), 1 / recovery, 0.05f);
  }
}

// Starting health of both castles, the result, and the health left on each side.
struct PvPTieCase {
  const char* name;
  float mine, enemy;
  eDungeonResultType result;
  float mineLeft, enemyLeft;
};

class PvPTieBreak : public PvPRules, public ::testing::WithParamInterface<PvPTieCase> {};

// No castle actors stand in this fixture: the drain works on the records
// and still ends in exactly one result.
TEST_P(PvPTieBreak, DrainHitsTheOpponentFirstAndEndsInOneResult) {
  const PvPTieCase& c = GetParam();
  EnterPvPRules();
  ASSERT_EQ(actors().CastleActor.Get(), nullptr);
  ASSERT_EQ(actors().EnemyCastleActor.Get(), nullptr);
  // Both castles lose 2 a hit, the opponent first. From 300 each, 149 rounds leave 2 and 2; the
  // opponent then falls and the player keeps 2. From 300.2 and 300.7 the last hit is 2.2, which
  // leaves the opponent 0.5. From 500 and 200 the drain ends after 100 hits with the player at
  // 300.
  dungeon().SetCastleHP(eTeamType::Mine, c.mine);
  dungeon().SetCastleHP(eTeamType::Enemy, c.enemy);
  EventStateManager::Send(EventName::OnStartStage);
  EventStateManager::Send(EventName::OnTimeOver);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  // The castle has to stop at time-over, before the drain, or it could go on acting while the
  // result is worked out.
  EXPECT_GE(enemy->stops, 1);
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnGameEnd), 5)) << "the drain never ended";
  EXPECT_NEAR(dungeon().GetCastleHP(eTeamType::Mine), c.mineLeft, 1e-2);
  EXPECT_NEAR(dungeon().GetCastleHP(eTeamType::Enemy), c.enemyLeft, 1e-2);
  // Runs on past the popup's delay, so a second end, a second fallen castle or a second popup
  // would show up in the counts below.
  Run(2.5f);
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 1);
  EXPECT_EQ(CountGame(std::string(EventName::OnCastleDie)), 1);
  EXPECT_EQ(game().PvPResultType, c.result);
  // The sum covers both popups: exactly one of them appears, whichever side won.
  EXPECT_EQ(CountUI("OpenGamePvPWinPopup") + CountUI("OpenGamePvPLosePopup"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PvPTieBreak,
    ::testing::Values(PvPTieCase{"EqualHealthWins", 300, 300, eDungeonResultType::Clear, 2, 0},
                      PvPTieCase{"WeakerPlayerLoses", 300.2f, 300.7f, eDungeonResultType::Failed, 0, 0.5f},
                      PvPTieCase{"WeakerOpponentLoses", 500, 200, eDungeonResultType::Clear, 300, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PvPRules, WinShowsItsPopupTwoRealSecondsAfterTheEnd) {
  EnterPvPRules();
  EventStateManager::Send(EventName::OnStartStage);
  Util::SetTimeScale(0);  // the popup waits in real time
  EventStateManager::Send(EventName::OnCastleDie, eTeamType::Enemy);
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 1);
  // Checks at 1.9 and 2.1 seconds bracket the two-second delay. With the time scale at 0, a wait
  // in game time would never end.
  Run(1.9f);
  EXPECT_EQ(CountUI("OpenGamePvPWinPopup"), 0);
  Run(0.2f);
  ASSERT_EQ(CountUI("OpenGamePvPWinPopup"), 1);
  EXPECT_EQ(game().PvPResultType, eDungeonResultType::Clear);
  const RecordingUIHub::Entry* popup = LastUI("OpenGamePvPWinPopup");
  ASSERT_TRUE(IsType<PopupCallback>(popup->params));
  Cast<PopupCallback>(popup->params)->item1.OnCloseCallback()();
  // Closing the win popup alone must not request the lobby.
  EXPECT_EQ(CountUI(std::string(EventName::LobbyScene)), 0);
}

TEST_F(PvPRules, ALossEndsTheStreakWhenDecidedAndItsConfirmOnlyGoesToTheLobby) {
  EnterPvPRules();
  user().pvpContinueWin = 4;
  EventStateManager::Send(EventName::OnStartStage);
  EventStateManager::Send(EventName::OnCastleDie, eTeamType::Mine);
  // Already set when the event returns; no waiting is needed for the result, only for the popup.
  EXPECT_EQ(game().PvPResultType, eDungeonResultType::Failed);
  EXPECT_EQ(user().pvpContinueWin, 0) << "written with the loss, before any popup";
  Run(2.1f);
  const RecordingUIHub::Entry* popup = LastUI("OpenGamePvPLosePopup");
  ASSERT_NE(popup, nullptr);
  // The streak is 0 by now, so a confirm that cleared it again would leave no trace. A value of 2
  // makes such a write visible.
  user().pvpContinueWin = 2;  // a streak the confirm must not touch
  ASSERT_TRUE(IsType<PopupCallback>(popup->params));
  Cast<PopupCallback>(popup->params)->item1.OnConfirmCallback()();
  EXPECT_EQ(user().pvpContinueWin, 2);
  EXPECT_EQ(CountUI(std::string(EventName::LobbyScene)), 1);
}

// Seconds away, whether the network is there on return, and how many waiting popups, forfeits and
// alerts must follow.
struct AwayCase {
  const char* name;
  double away;
  bool network;
  int waiting, forfeits, alerts;
};

class PvPAway : public PvPRules, public ::testing::WithParamInterface<AwayCase> {};

// Up to 5 seconds away has no effect, over 5 and up to 30 brings the waiting popup, and over 30
// forfeits the battle. The cases sit on both limits and just past them: 5.0 and 5.1, 30.0 and
// 30.1.
TEST_P(PvPAway, ComingBackAfterAnAbsence) {
  const AwayCase& c = GetParam();
  EnterPvPRules();
  EventStateManager::Send(EventName::OnStartStage);
  pvpView->OnApplicationFocus(false);
  // Moves only the device clock and runs no frame, so the absence must be measured from that clock
  // and not from game time.
  AdvanceDeviceClock(c.away);
  // With no network the alert comes at once, even after 2 seconds, an absence too short to matter
  // otherwise.
  if (!c.network) engine.device().reachability = NetworkReachability::NotReachable;
  pvpView->OnApplicationFocus(true);
  EXPECT_EQ(CountUI(std::string(EventName::OpenPvPWaitngForPlayerPopup)), c.waiting);
  EXPECT_EQ(CountGame(std::string(EventName::OnPauseFailedStage)), c.forfeits);
  EXPECT_EQ(CountUI(std::string(EventName::OpenAlertPopup)), c.alerts);
  if (c.waiting) {
    const RecordingUIHub::Entry* popup = LastUI(std::string(EventName::OpenPvPWaitngForPlayerPopup));
    ASSERT_TRUE(IsType<DateTime>(popup->params));
    DateTime left = Cast<DateTime>(popup->params)->item1;
    // The popup's time must lie exactly the absence in the past: after 5.1 seconds away, now minus
    // the given time is 5.1.
    DateTime now = DateTime::FromUnixMilliseconds(engine.device().clock.UnixMilliseconds());
    EXPECT_NEAR((now - left).TotalSeconds(), c.away, 1e-3) << "the popup counts from the focus loss";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PvPAway,
                         ::testing::Values(AwayCase{"FiveSecondsIsNothing", 5.0, true, 0, 0, 0},
                                           AwayCase{"OverFiveWaits", 5.1, true, 1, 0, 0},
                                           AwayCase{"ThirtyIsStillAWait", 30.0, true, 1, 0, 0},
                                           AwayCase{"OverThirtyForfeits", 30.1, true, 0, 1, 0},
                                           AwayCase{"NoNetworkAlerts", 2, false, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PvPRules, FocusAfterTheEndOrWithoutALossRecordsNothing) {
  EnterPvPRules();
  EventStateManager::Send(EventName::OnStartStage);
  // Focus can be reported as gained with no loss before it. There is no start time to measure from
  // then, so it must not count as an absence.
  pvpView->OnApplicationFocus(true);  // regained with no loss before
  EXPECT_EQ(CountUI(std::string(EventName::OpenPvPWaitngForPlayerPopup)), 0);

  EventStateManager::Send(EventName::OnCastleDie, eTeamType::Enemy);
  ClearHeard();
  pvpView->OnApplicationFocus(false);
  // 40 seconds would forfeit a running battle; after the end it must neither forfeit nor open the
  // waiting popup.
  AdvanceDeviceClock(40);
  pvpView->OnApplicationFocus(true);
  EXPECT_EQ(CountGame(std::string(EventName::OnPauseFailedStage)), 0);
  EXPECT_EQ(CountUI(std::string(EventName::OpenPvPWaitngForPlayerPopup)), 0);
  EXPECT_EQ(pvp->Model->TimeApplicationPause.Ticks, 0) << "the loss of focus was not stamped";
}

// Units already waiting in a slot when the artifacts are chosen must have their stats
// recalculated, in both castles and each from its own side's artifact.
TEST_F(PvPRules, ArtifactChoiceReachesUnitsWaitingInBothCastles) {
  EnterPvPRules();
  UnitCharacter* left = Character("Card_60001", {-1, -3}, eTeamType::Mine);
  UnitCharacter* right = Character("Card_60001", {1, 3}, eTeamType::Enemy);
  ASSERT_TRUE(left && right);
  // The two units wait in different slots, 0 and 1, so a refresh that looked at the first slot
  // only would miss the opponent's.
  mine->waiting[0] = Ref<GameActor>(left);
  enemy->waiting[1] = Ref<GameActor>(right);
  auto sling = [](UnitCharacter* unit) { return unit->ActorModel()->GetActorData()->Ability->GetStat(eStatType::SlingMoveSpeed); };
  // Read before the choice, as the event changes the stats of the existing units.
  float leftBefore = sling(left), rightBefore = sling(right);
  side(eTeamType::Mine).Choose("Rune_CharacterSling", 1);
  side(eTeamType::Enemy).Choose("Rune_CharacterSling", 3);
  GameStateManager::Send(EventName::OnUpdateCastleActorArtifact);
  EXPECT_GT(sling(left), leftBefore);
  EXPECT_GT(sling(right), rightBefore);
  // Compares growth factors rather than speeds, so a difference in the starting values can't
  // decide it. The opponent's artifact is level 3 against the player's 1 and must raise its unit
  // by more; using one side's level for both would make the factors equal.
  EXPECT_GT(sling(right) / rightBefore, sling(left) / leftBefore) << "each side's own artifact level";
}

}  // namespace
}  // namespace qm::testing
