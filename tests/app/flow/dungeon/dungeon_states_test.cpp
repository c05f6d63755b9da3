// The battle's two main states: from DungeonState_Ready through the running
// battle to the result written in the game data (win, loss and time over),
// the start one second after the rules came, and leaving the field clean.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/event_state_manager.h"
#include "app/flow/dungeon_state_ready.h"
#include "app/flow/dungeon_state_running.h"
#include "app/flow/lobby_state_ready.h"
#include "app/game_state_manager.h"
#include "app/pool_manager.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "rules_fixture.h"

namespace qm::testing {
namespace {

// Where the tests go when they leave the battle.
class AfterBattle : public GameState_Base {};

class DungeonStates : public RulesTest {
 protected:
  GameStateManager& hub() { return GameStateManager::Instance(); }
  // Enters the battle with its scene already loaded.
  void EnterBattle() {
    hub().SetNextStateImmediately<DungeonState_Ready>(CreateEventParam(false));
    engine.StepFrames(2);
  }
  GameDungeonArenaState* Rules() const { return GameStateManager::Instance().GetSubState<GameDungeonArenaState>(); }
  // Runs until the result is written (at most `seconds` of real time).
  bool RunToResult(double seconds) {
    double end = engine.time().unscaledTime + seconds;
    while (game().ArenaResultType == eDungeonResultType::None && engine.time().unscaledTime < end) engine.Step();
    return game().ArenaResultType != eDungeonResultType::None;
  }
};

TEST_F(DungeonStates, ReadyWithoutLoadingGoesToRunningWhichStartsTheBattleOneSecondAfterTheRules) {
  hub().SetNextStateImmediately<DungeonState_Ready>(CreateEventParam(false));
  EXPECT_NE(dynamic_cast<DungeonState_Ready*>(hub().GetCurrentState()), nullptr);
  EXPECT_EQ(hub().GetSubState<SceneLoadState>(), nullptr) << "nothing is loaded";
  engine.Step();
  auto* running = dynamic_cast<DungeonState_Running*>(hub().GetCurrentState());
  ASSERT_NE(running, nullptr);
  ASSERT_NE(Rules(), nullptr);
  EXPECT_EQ(running->DungeonState, Rules());
  double enteredAt = engine.time().time;
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnStartDungeon), 3));
  EXPECT_NEAR(FirstGame(std::string(EventName::OnStartDungeon))->time - enteredAt, 1, 0.03);
  EXPECT_EQ(CountUI(std::string(EventName::OnStartDungeon)), 1) << "both hubs hear the start";
}

TEST_F(DungeonStates, ABattleWithoutATypeGoesBackToTheLobby) {
  game().DungeonType = eDungeonType::None;
  hub().SetNextStateImmediately<DungeonState_Ready>();
  engine.StepFrames(3);
  EXPECT_NE(dynamic_cast<LobbyState_Ready*>(hub().GetCurrentState()), nullptr) << "never left waiting";
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                          [](const std::string& p) { return p.find("without a battle type") != std::string::npos; }));
}

TEST_F(DungeonStates, APortalFallingWinsAndWritesTheClear) {
  PlacePortal();
  EnterBattle();
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnStartStage), 3));
  Run(3);
  int trophies = user().trophy;
  EventStateManager::Send(EventName::OnClearStageDeal);  // what the portal sends as it dies
  ASSERT_TRUE(RunToResult(5));
  EXPECT_EQ(game().ArenaResultType, eDungeonResultType::Clear);
  EXPECT_EQ(game().ArenaStar, 3) << "the castle untouched";
  EXPECT_EQ(user().trophy, trophies + game().ArenaTropy + game().ArenaCardTropy);
  EXPECT_EQ(CountUI("OpenGameClearPopup"), 0) << "written first, shown 2 s later";
  Run(2.1);
  EXPECT_EQ(CountUI("OpenGameClearPopup"), 1);
}

TEST_F(DungeonStates, TheCastleFallingLoses) {
  PlacePortal();
  EnterBattle();
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnStartStage), 3));
  EventStateManager::Send(EventName::OnCastleDealDie, eTeamType::Mine);
  ASSERT_TRUE(RunToResult(5));
  EXPECT_EQ(game().ArenaResultType, eDungeonResultType::Failed);
  Run(2.1);
  EXPECT_EQ(CountUI("OpenGameFailedPopup"), 1);
  EXPECT_EQ(CountGame(std::string(EventName::OnGameEnd)), 1);
}

TEST_F(DungeonStates, TimeOverIsDecidedByTheDrain) {
  PlacePortal();
  EnterBattle();
  dungeon().PlayRemainTime = 33;
  dungeon().SetCastleHP(eTeamType::Mine, 1000);
  ASSERT_TRUE(RunToResult(60));
  EXPECT_EQ(CountGame(std::string(EventName::OnTimeOver)), 1);
  EXPECT_EQ(game().ArenaResultType, eDungeonResultType::Clear) << "the weaker portal falls";
  // 149 frames of 2; the portal's last 2 end the drain before the castle's turn.
  EXPECT_NEAR(dungeon().GetCastleHP(eTeamType::Mine), 1000 - 298, 1e-2);
}

TEST_F(DungeonStates, LeavingClearsTheFieldThePoolsAndTheRules) {
  PlacePortal();
  EnterBattle();
  ASSERT_TRUE(RunUntilGame(std::string(EventName::OnStartStage), 3));
  Run(12);  // a wave is on the field
  ASSERT_FALSE(actors().MonsterDict.empty());
  EventStateManager::Send(EventName::OnClearStageDeal);
  hub().SetNextState<AfterBattle>();  // left during the end phase
  engine.StepFrames(3);
  EXPECT_TRUE(actors().MonsterDict.empty());
  EXPECT_TRUE(actors().UnitDict.empty());
  EXPECT_EQ(Rules(), nullptr);
  for (Pool* pool : {PoolManager::BulletPool(), PoolManager::EffectPool()}) {
    if (!pool) continue;
    for (const auto& spawner : pool->SpawnList) EXPECT_EQ(spawner->spawnedCount(), 0u);
  }
}

}  // namespace
}  // namespace qm::testing
