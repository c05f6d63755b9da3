// The lobby's states after start-up: a return from battle loads the lobby
// scene again, the title's hand-over does not, and every entry of the
// running state runs the daily reset.
#include "app/flow/lobby_state_ready.h"

#include "app/flow/dungeon_state_ready.h"
#include "app/flow/lobby_manager.h"
#include "app/flow/lobby_state_running.h"
#include "battle/flow/ui/ui_battle_find_invader.h"
#include "foundation/game_clock.h"
#include "lobby/lobby_ui.h"
#include "tests/app/flow/startup_fixture.h"

namespace qm {
namespace {

using testing::StartupTest;

TEST(LobbyParamsTest, ASceneIsLoadedUnlessTheParametersSayFalse) {
  EXPECT_TRUE(IsSceneLoadParam(nullptr));
  EXPECT_TRUE(IsSceneLoadParam(CreateEventParam(true)));
  EXPECT_FALSE(IsSceneLoadParam(CreateEventParam(false)));
  EXPECT_TRUE(IsSceneLoadParam(CreateEventParam(0))) << "a record of another kind reads as no parameters";
}

TEST_F(StartupTest, ReturningFromABattleLoadsTheLobbyAgainAndRunsTheDailyReset) {
  run.AcceptTerms();
  run.Boot();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  // The profile of the run, made today.
  UserData& user = Data::User();
  user.startTime = UtilTime::Now();
  user.passDay = 0;
  EXPECT_TRUE(LobbyManager::IsValid());
  GameStateManager& hub = GameStateManager::Instance();

  struct Case {
    const char* what;
    ParamSet params;
    bool loads;
  };
  const std::vector<Case> cases{
      {"from a battle", nullptr, true},
      {"scene already loaded", CreateEventParam(false), false},
      {"asked to load", CreateEventParam(true), true},
  };
  int days = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The profile was made some days ago: each entry finds the days since.
    days += 2;
    user.startTime = user.startTime - TimeSpan::FromDays(2);
    size_t scenesBefore = run.scenes.size();
    size_t statesBefore = run.log.states.size();
    int retentionDays = user.retentionDay;
    hub.SetNextStateImmediately<DungeonState_Ready>(CreateEventParam(false));
    hub.SetNextStateImmediately<LobbyState_Ready>(c.params);
    ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
    run.StepFrames(30);
    EXPECT_EQ(run.scenes.size() - scenesBefore, c.loads ? 1u : 0u) << "LobbyScene loaded again";
    EXPECT_EQ(engine.scenes().activeSceneName(), "LobbyScene");
    EXPECT_EQ(std::vector<std::string>(run.log.states.begin() + statesBefore, run.log.states.end()),
              (std::vector<std::string>{"DungeonState_Ready", "LobbyState_Ready", "LobbyState_Running"}));
    ASSERT_EQ(user.retentionDay, retentionDays + 1) << "the daily reset ran at this entry";
    EXPECT_EQ(user.passDay, days) << "two days caught up at once";
    // The lobby's UI state is asked for, and once running it reports its scene.
    ASSERT_GE(run.hub->uiRequests.size(), 2u);
    EXPECT_EQ(run.hub->uiRequests[run.hub->uiRequests.size() - 2], "LobbyUI_Ready");
    EXPECT_EQ(run.hub->uiRequests.back(), "OnChangeScene 1");
  }
}

// The lobby names the battle's pre-battle popup only by its state name; the
// game flow is what puts the battle's class under it.
TEST_F(StartupTest, TheLobbyOpensTheBattlesPreBattlePopupByName) {
  run.AcceptTerms();
  run.hub->autoAnswerSeconds = 0;
  run.Boot();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running", 60 * 60));
  ASSERT_TRUE(run.StepUntil([] { return UIStateManager::Instance().IsState<LobbyUI_Running>(); }, 60 * 10));
  UIStateManager::Send("OpenBattleFindInvaderPopup");
  UIState_Base* scene = UIStateManager::Instance().GetCurState();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(dynamic_cast<UIBattleFindInvaderState*>(scene->Popup), nullptr);
}

}  // namespace
}  // namespace qm
