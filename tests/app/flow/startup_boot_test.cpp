// The whole boot in-process, from the first scene to the lobby or the first
// battle, on the stepped clock: each road's exact game states and scenes.
#include "app/flow/dungeon_state_ready.h"
#include "app/flow/game_scene_manager.h"
#include "app/flow/title_state_running.h"
#include "app/game_manager.h"
#include "app/scene_transition.h"
#include "app/sound_manager.h"
#include "app/timer_manager.h"
#include "app/ui_transition.h"
#include "engine/audio/audio_source.h"
#include "tests/app/flow/startup_fixture.h"
#include "lobby/lobby_ui.h"

namespace qm {
namespace {

using testing::StartupTest;
using Names = std::vector<std::string>;

TEST(StartupRoadsTest, EachFirstSceneTakesItsRoadToTheLobbyOrTheFirstBattle) {
  struct Case {
    const char* firstScene;
    bool tutorialsShown;
    Names states;
    Names scenes;
    Names ui;  // what the UI was asked for
  };
  const Names toLobby{"TitleState_Ready", "TitleState_Running", "LobbyState_Ready", "LobbyState_Running"};
  const Names toBattle{"TitleState_Ready", "TitleState_Running", "DungeonState_Ready", "DungeonState_Running"};
  const std::vector<Case> cases{
      {"TitleScene", false, toLobby, {"TitleScene", "GlobalScene", "TitleScene", "LobbyScene"},
       {"TitleUI_Ready", "LobbyUI_Ready", "OnChangeScene 1"}},
      {"TitleScene", true, toBattle, {"TitleScene", "GlobalScene", "TitleScene", "ArenaScene"}, {"TitleUI_Ready"}},
      {"GlobalScene", false, toLobby, {"GlobalScene", "TitleScene", "LobbyScene"}, {"TitleUI_Ready", "LobbyUI_Ready", "OnChangeScene 1"}},
      // Any other first scene skips the title.
      {"LobbyScene", false, {"LobbyState_Ready", "LobbyState_Running"}, {"LobbyScene", "GlobalScene", "LobbyScene"},
       {"LobbyUI_Ready", "OnChangeScene 1"}},
      {"LobbyScene", true, {"DungeonState_Ready", "DungeonState_Running"}, {"LobbyScene", "GlobalScene", "ArenaScene"},
       {"CreateLobbyModels"}},
      {"ArenaScene", false, {"LobbyState_Ready", "LobbyState_Running"}, {"ArenaScene", "GlobalScene", "LobbyScene"},
       {"LobbyUI_Ready", "OnChangeScene 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.firstScene) + (c.tutorialsShown ? ", tutorials on" : ", tutorials off"));
    Engine engine;
    testing::StartupHarness run(engine);
    GlobalData::Data().IsShowTutorial = c.tutorialsShown;
    run.hub->autoAnswerSeconds = 0;
    run.Boot(c.firstScene);
    const std::string& last = c.states.back();
    ASSERT_TRUE(run.StepUntil([&] {
      return run.CurrentState() == last;
    }));
    run.StepFrames(120);
    EXPECT_EQ(run.log.states, c.states);
    EXPECT_EQ(run.scenes, c.scenes);
    EXPECT_EQ(run.hub->uiRequests, c.ui);
    bool titleStart = std::string(c.firstScene) == "TitleScene" || std::string(c.firstScene) == "GlobalScene";
    EXPECT_EQ(run.CountOf("OpenTermsPopup"), titleStart ? 1 : 0) << "the terms are asked on the title only";
    EXPECT_EQ(Data::Game().DungeonType == eDungeonType::Arena, c.tutorialsShown) << "the first battle's arena prepared";
    EXPECT_EQ(run.hub->progress.back(), 1.0f);
    if (last == "LobbyState_Running") {
      EXPECT_TRUE(UIStateManager::Instance().IsState<LobbyUI_Running>()) << "the lobby's UI runs";
    }
  }
}

// The title's hand-over: the next scene activates only once the transition
// covers the screen, the lobby runs (daily reset armed, music on) while it
// is still covered, and it uncovers more than a second of game time after
// the loader is gone.
TEST_F(StartupTest, TheLobbyStartsBehindTheTransition) {
  run.AcceptTerms();
  run.Boot();
  UITransition* transition = nullptr;
  ASSERT_TRUE(run.StepUntil([&] {
    transition = engine.world().FindObjectOfType<UITransition>(true);
    return transition && transition->phase() != UITransition::Phase::Hidden;
  }));
  EXPECT_EQ(engine.scenes().activeSceneName(), "TitleScene") << "the next scene waits behind the cover";
  ASSERT_TRUE(run.StepUntil([&] { return engine.scenes().activeSceneName() == "LobbyScene"; }));
  EXPECT_EQ(transition->phase(), UITransition::Phase::Covered);
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  EXPECT_EQ(transition->phase(), UITransition::Phase::Covered);
  EXPECT_TRUE(TimerManager::Instance().IsTimer(TimerManager::RemainDayKey)) << "the daily reset ran";
  SoundManager& sound = SoundManager::Instance();
  EXPECT_EQ(sound.GetBGMName(), "bgm_lobby");
  EXPECT_TRUE(sound.audioSourceBGM()->isPlaying());
  double covered = engine.time().time;
  ASSERT_TRUE(run.StepUntil([&] { return transition->phase() == UITransition::Phase::Uncovering; }));
  // The hold counts from the wait condition's last sight of the loader,
  // which it tests every 0.1 s.
  EXPECT_GT(engine.time().time - covered, TitleState_Running::kHandOverHold - SceneTransition::kWaitPoll);
  EXPECT_LT(engine.time().time - covered, TitleState_Running::kHandOverHold + 2 * SceneTransition::kWaitPoll);
  ASSERT_TRUE(run.StepUntil([&] { return transition->phase() == UITransition::Phase::Hidden; }));
  EXPECT_EQ(run.SaveRequests(), 1) << "the hand-over asks for one save, 1 s later";
  EXPECT_EQ(run.LastSaveDelay(), 1.0f);
}

// A persistent scene without the transition still hands over: the steps
// run without a picture.
TEST_F(StartupTest, WithoutATransitionTheHandOverStillHappens) {
  engine.scenes().Register("GlobalScene", [](Engine& e, Scene&) {
    e.world().CreateObject("GameManager").AddComponent<GameManager>();
    e.world().CreateObject("GameSceneManager").AddComponent<GameSceneManager>();
  });
  run.AcceptTerms();
  run.Boot();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  EXPECT_EQ(engine.world().FindObjectOfType<UITransition>(true), nullptr);
  EXPECT_EQ(run.scenes, (Names{"TitleScene", "GlobalScene", "TitleScene", "LobbyScene"}));
}

}  // namespace
}  // namespace qm
