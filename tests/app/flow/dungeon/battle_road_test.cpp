// Whole battles on the game's own content, from the lobby's entry through
// DungeonState_Ready to the written result and back to the lobby, seeded
// and headless, the player launching by touches through the real castle.
// Battles are kept short by the setup (a weak portal, a weak castle, a
// short play time), never by skipping a step of the road.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/flow/rules/game_dungeon_model.h"
#include "battle_road_fixture.h"
#include "data/card_data.h"
#include "data/user_data.h"
#include "engine/core/time.h"
#include "foundation/event_name.h"

namespace qm::testing {
namespace {

using Names = std::vector<std::string>;

// The road's end as every battle must leave it: one result, the lobby
// running with its scene loaded, the clock at its normal pace and nothing
// of the battle left behind.
void ExpectLeftAsTheLobbyLeavesIt(BattleRoad& road) {
  EXPECT_EQ(road.outcome.resultPopups, 1) << "exactly one result";
  EXPECT_TRUE(road.outcome.backInLobby);
  EXPECT_EQ(road.run.CurrentState(), "LobbyState_Running");
  EXPECT_FLOAT_EQ(road.engine.time().timeScale, 1.f);
  BattleLeftovers left = road.SettledLeftovers();
  ExpectNothingLeftBehind(left);
}

// The game states from the lobby to the lobby.
void ExpectOneRoundTrip(const BattleRoad& road, size_t from) {
  Names states(road.run.log.states.begin() + long(from), road.run.log.states.end());
  EXPECT_EQ(states, (Names{"DungeonState_Ready", "DungeonState_Running", "LobbyState_Ready", "LobbyState_Running"}));
}

// A: a win, watched through its reveal, its reward box opened, confirmed.
TEST(BattleRoadTest, ArenaWinRevealsOpensTheRewardBoxAndConfirmsToTheLobby) {
  BattleRoad road(11);
  ASSERT_TRUE(road.BootToLobby());
  UserData& user = road.game().User();
  const int trophies = user.trophy, wins = user.win, gold = user.gold;
  const size_t states = road.run.log.states.size();
  BattleSetup setup;
  setup.playSeconds = 25;
  setup.enemyHP = 40;
  BattleOutcome o = road.PlayBattle(setup);
  ASSERT_EQ(o.result, eDungeonResultType::Clear) << "launches " << o.playerLaunches;
  EXPECT_EQ(o.endCause, int(eDungeonEndCause::Portal)) << "the portal falls to the launched units";
  EXPECT_GT(o.playerLaunches, 0);
  EXPECT_EQ(o.stars, 3) << "the castle barely touched";
  EXPECT_EQ(o.trophies, 30);
  EXPECT_EQ(user.trophy, trophies + o.trophies + o.cardTrophies);
  EXPECT_EQ(user.win, wins + 1);
  EXPECT_GT(user.gold, gold) << "the win's gold";
  EXPECT_EQ(road.CountUI("OpenRewardPopup"), 1) << "the day's reward box was opened";
  EXPECT_EQ(road.CountUI(EventName::LobbyScene), 1);
  EXPECT_EQ(road.CountGame(EventName::OnClearStageDeal), 1);
  EXPECT_EQ(road.CountGame(EventName::OnGameEnd), 1);
  ExpectOneRoundTrip(road, states);
  ExpectLeftAsTheLobbyLeavesIt(road);

  // A late "LobbyScene" (a second confirm) once the lobby runs does nothing.
  UIStateManager::Send(EventName::LobbyScene);
  road.StepFrames(120);
  ExpectOneRoundTrip(road, states);
  EXPECT_TRUE(road.InLobby());
}

// B: a loss. Confirming it takes the fail trophies less the deck's bonus
// from the player (never below 0) and the fail trophies from each deck card.
TEST(BattleRoadTest, ArenaLossTakesItsTrophiesOnConfirm) {
  BattleRoad road(12);
  ASSERT_TRUE(road.BootToLobby());
  GameData& game = road.game();
  UserData& user = game.User();
  user.trophy = 40;
  for (CardData* card : game.CurrentDeckCardList) card->trophy = 15;
  const int fail = int(TableData::GetDefineValue("DefineValue_DUNGEON_FAIL_TROPHY"));
  const size_t states = road.run.log.states.size();
  BattleSetup setup;
  setup.playSeconds = 60;
  setup.castleHP = 1;
  setup.player = false;
  BattleOutcome o = road.PlayBattle(setup);
  ASSERT_EQ(o.result, eDungeonResultType::Failed);
  EXPECT_EQ(o.endCause, int(eDungeonEndCause::Castle));
  EXPECT_EQ(user.trophy, std::max(0, 40 - std::max(0, fail - game.GetCardTrophyBonusCount())));
  EXPECT_EQ(o.shownTrophies, std::to_string(user.trophy - 40)) << "the popup shows the change its confirm made";
  for (CardData* card : game.CurrentDeckCardList) EXPECT_EQ(card->trophy, std::max(0, 15 - fail)) << card->Key;
  EXPECT_EQ(road.CountUI("OpenGameFailedPopup"), 1);
  EXPECT_EQ(road.CountGame(EventName::OnCastleDealDie), 1);
  ExpectOneRoundTrip(road, states);
  ExpectLeftAsTheLobbyLeavesIt(road);
}

// C: time over. Sudden death, the countdown, "OnTimeOver" and the drain,
// which the weaker side loses.
TEST(BattleRoadTest, ArenaTimeOverIsDecidedByTheTieBreak) {
  BattleRoad road(13);
  ASSERT_TRUE(road.BootToLobby());
  const size_t states = road.run.log.states.size();
  BattleSetup setup;
  setup.playSeconds = 15;
  setup.enemyHP = 2000;
  setup.castleHP = 1800;
  setup.player = false;
  BattleOutcome o = road.PlayBattle(setup);
  ASSERT_NE(o.result, eDungeonResultType::None);
  EXPECT_EQ(o.endCause, int(eDungeonEndCause::TimeOver));
  EXPECT_EQ(road.CountGame(EventName::OnSuddenDeath), 1);
  EXPECT_EQ(road.CountGame(EventName::OnTimeOver), 1);
  EXPECT_LE(o.gameSeconds, 15 + 60);
  ExpectOneRoundTrip(road, states);
  ExpectLeftAsTheLobbyLeavesIt(road);
}

// One seed, one battle: the same messages at the same frames and the same
// state at the result and in the lobby after.
TEST(BattleRoadTest, ASeedReplaysAnArenaBattle) {
  struct Run {
    std::vector<std::string> log;
    uint64_t atResult = 0, atLobby = 0;
    BattleOutcome outcome;
  };
  auto play = [] {
    BattleRoad road(21);
    EXPECT_TRUE(road.BootToLobby());
    BattleSetup setup;
    setup.playSeconds = 15;
    setup.enemyHP = 30;
    Run r;
    EXPECT_TRUE(road.EnterBattle(setup));
    EXPECT_TRUE(road.RunToResult(100));
    r.atResult = road.StateHash();
    EXPECT_TRUE(road.ReturnToLobby());
    r.atLobby = road.StateHash();
    r.log = road.MessageLog();
    r.outcome = road.outcome;
    return r;
  };
  const Run first = play();
  const Run again = play();
  EXPECT_NE(first.outcome.result, eDungeonResultType::None);
  EXPECT_GT(first.outcome.playerLaunches, 0);
  EXPECT_EQ(again.atResult, first.atResult);
  EXPECT_EQ(again.atLobby, first.atLobby);
  ASSERT_EQ(again.log.size(), first.log.size());
  EXPECT_TRUE(again.log == first.log);
}

// D: PvP. The artifact pick before the start, the AI launching through its
// own slots, a win, its popup and its reward, and the crowns written.
TEST(BattleRoadTest, PvPWinAfterTheArtifactPickAgainstTheLaunchingAI) {
  BattleRoad road(31);
  ASSERT_TRUE(road.BootToLobby());
  GameData& game = road.game();
  UserData& user = game.User();
  const int tickets = user.pvpTicket.GetTicket(game), crowns = user.pvpTrophy, wins = user.pvpWin;
  const size_t states = road.run.log.states.size();
  BattleSetup setup;
  setup.type = eDungeonType::PvP;
  setup.playSeconds = 20;
  setup.enemyHP = 100;
  BattleOutcome o = road.PlayBattle(setup);
  EXPECT_EQ(road.CountUI("OpenGamePvPArtifactSelectPopup"), 1);
  EXPECT_EQ(road.CountUI("OpenGamePvPArtifactSelectAfterPopup"), 1);
  EXPECT_EQ(road.CountGame(EventName::OnStartStage), 1);
  EXPECT_GT(o.aiLaunches, 0) << "the AI aims its own slings";
  ASSERT_EQ(o.result, eDungeonResultType::Clear) << "player launches " << o.playerLaunches;
  EXPECT_EQ(o.endCause, int(eDungeonEndCause::Castle)) << "the opponent's castle falls";
  EXPECT_GE(o.stars, 1);
  EXPECT_EQ(user.pvpTrophy, crowns + o.trophies);
  EXPECT_GT(o.trophies, 0);
  EXPECT_EQ(user.pvpWin, wins + 1);
  EXPECT_EQ(user.pvpTicket.GetTicket(game), tickets - 1) << "the battle's ticket";
  EXPECT_EQ(road.CountUI("OpenGamePvPWinPopup"), 1);
  EXPECT_EQ(road.CountUI("OpenRewardPopup"), 1) << "the tier's gold";
  ExpectOneRoundTrip(road, states);
  ExpectLeftAsTheLobbyLeavesIt(road);
}

// The same seed gives the same PvP battle, the AI's draws and aim included:
// the same messages at the same frames and the same state once the AI has
// launched twice.
TEST(BattleRoadTest, ASeedReplaysAPvPBattle) {
  auto play = [](std::vector<std::string>& log, BattleOutcome& outcome) {
    BattleRoad road(32);
    EXPECT_TRUE(road.BootToLobby());
    BattleSetup setup;
    setup.type = eDungeonType::PvP;
    EXPECT_TRUE(road.EnterBattle(setup));
    EXPECT_TRUE(road.StepUntil([&] { return road.outcome.aiLaunches >= 2; }, 30 * 60));
    road.StepFrames(30);
    log = road.MessageLog();
    outcome = road.outcome;
    return road.StateHash();
  };
  std::vector<std::string> logs[2];
  BattleOutcome outcomes[2];
  const uint64_t first = play(logs[0], outcomes[0]);
  const uint64_t again = play(logs[1], outcomes[1]);
  EXPECT_GE(outcomes[0].aiLaunches, 2);
  EXPECT_GT(outcomes[0].playerLaunches, 0);
  EXPECT_EQ(outcomes[1].aiLaunches, outcomes[0].aiLaunches);
  EXPECT_EQ(again, first);
  ASSERT_EQ(logs[1].size(), logs[0].size());
  EXPECT_TRUE(logs[1] == logs[0]);
}

}  // namespace
}  // namespace qm::testing
