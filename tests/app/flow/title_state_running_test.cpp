// The title's loading state on the stepped clock: the held next scene, the
// prologue before the hand-over, repeated messages, and its waits at any
// time scale.
#include "app/flow/title_state_running.h"

#include "app/flow/game_scene_manager.h"
#include "app/flow/scene_load_state.h"
#include "app/sound_manager.h"
#include "app/ui_transition.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "tests/app/flow/startup_fixture.h"

namespace qm {
namespace {

using testing::StartupHarness;
using testing::StartupTest;

SceneLoadState* NextSceneLoader() {
  auto* title = dynamic_cast<TitleState_Running*>(GameStateManager::Instance().GetCurrentState());
  return title ? title->SceneLoader : nullptr;
}

// The transition's phase; Hidden while there is none yet.
UITransition::Phase TransitionPhase(Engine& engine) {
  UITransition* transition = engine.world().FindObjectOfType<UITransition>(true);
  return transition ? transition->phase() : UITransition::Phase::Hidden;
}

// The after-load sequence runs while the next scene stands at 0.9 with its
// activation held; it stays held as long as the hand-over waits (here on a
// prologue nobody answers), then the prologue's end or its closing by the
// back key goes on to the lobby, once.
TEST(TitlePrologueTest, TheHeldSceneWaitsForThePrologueThenTheHandOverRunsOnce) {
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "closed by the back key" : "pages ended");
    Engine engine;
    StartupHarness run(engine);
    GlobalData::Data().IsShowPrologue = true;
    run.AcceptTerms();
    run.Boot();
    ASSERT_TRUE(run.StepUntil([&] { return run.LastProgress() == 0.89f; }));
    EXPECT_FALSE(SoundManager::Instance().audioSourceBGM()->isPlaying()) << "no music before the prologue";
    ASSERT_TRUE(run.StepUntil([&] { return run.LastProgress() == 0.9f; }));
    SceneLoadState* loader = NextSceneLoader();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->IsLoad());
    ASSERT_NE(loader->AsyncState(), nullptr);
    EXPECT_FLOAT_EQ(loader->AsyncState()->progress(), 0.9f);
    ASSERT_TRUE(run.StepUntil([&] { return run.hub->TopPopup() != nullptr; }));
    EXPECT_EQ(run.hub->TopPopup()->kind, StandInUIHub::PopupKind::Prologue);
    EXPECT_EQ(engine.prefs().GetInt("Prologue"), 1);
    run.StepSeconds(10);
    ASSERT_NE(loader->AsyncState(), nullptr);
    EXPECT_FLOAT_EQ(loader->AsyncState()->progress(), 0.9f) << "the load stays held";
    EXPECT_FALSE(loader->IsActiveScene());
    EXPECT_EQ(engine.scenes().activeSceneName(), "TitleScene");
    EXPECT_EQ(TransitionPhase(engine), UITransition::Phase::Hidden) << "the transition waits for the prologue";
    if (byBackKey) run.hub->PressBack();
    else run.hub->Confirm();
    ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
    EXPECT_EQ(run.CountOf("OpenProloguePopup"), 1);
    EXPECT_EQ(run.SaveRequests(), 1) << "one hand-over";
    EXPECT_EQ(run.LastSaveDelay(), 1.0f);
    EXPECT_TRUE(SoundManager::Instance().audioSourceBGM()->isPlaying());
  }
}

TEST_F(StartupTest, APrologueSeenOnceIsNotShownAgainAndTheMusicStartsEarly) {
  GlobalData::Data().IsShowPrologue = true;
  engine.prefs().SetInt("Prologue", 1);
  run.AcceptTerms();
  run.Boot();
  ASSERT_TRUE(run.StepUntil([&] { return run.LastProgress() == 0.89f; }));
  EXPECT_TRUE(SoundManager::Instance().audioSourceBGM()->isPlaying());
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  EXPECT_EQ(run.CountOf("OpenProloguePopup"), 0);
}

TEST_F(StartupTest, RepeatedGoToSceneMessagesStartOneHandOver) {
  run.AcceptTerms();
  run.Boot();
  ASSERT_TRUE(run.StepUntil([&] { return TransitionPhase(engine) != UITransition::Phase::Hidden; }));
  for (int i = 0; i < 3; ++i) {
    GameStateManager::Send("OnGotoScene");
    run.Step();
  }
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running"));
  run.StepSeconds(3);
  EXPECT_EQ(run.SaveRequests(), 1);
  EXPECT_EQ(run.LastSaveDelay(), 1.0f);
  EXPECT_EQ(run.log.states,
            (std::vector<std::string>{"TitleState_Ready", "TitleState_Running", "LobbyState_Ready", "LobbyState_Running"}));
}

// The waits of the boot (the network's 2 s and its polls, the loaders' waits,
// the transition's hold) move on real time when the game is paused, and on
// game time otherwise: the boot arrives whatever the time scale.
TEST(TitleClockTest, TheBootArrivesAtEveryTimeScale) {
  for (float scale : {1.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(scale);
    Engine engine;
    StartupHarness run(engine);
    run.AcceptTerms();
    engine.time().timeScale = scale;
    run.Boot();
    double at086 = -1, asked = -1;
    ASSERT_TRUE(run.StepUntil([&] {
      if (at086 < 0 && run.LastProgress() == 0.86f) at086 = engine.time().unscaledTime;
      if (asked < 0 && run.backend().connectionRequests == 2) asked = engine.time().unscaledTime;
      return run.CurrentState() == "LobbyState_Running";
    }));
    EXPECT_GE(asked - at086, GameSceneManager::kNetworkStartWait) << "the network waits 2 s of real time";
    EXPECT_LT(asked - at086, GameSceneManager::kNetworkStartWait + 0.05);
    ASSERT_TRUE(run.StepUntil([&] { return TransitionPhase(engine) == UITransition::Phase::Hidden; }, 600));
  }
}

}  // namespace
}  // namespace qm
