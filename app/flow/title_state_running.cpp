/*
 * Takes the title from loading to hand-over through two messages and a check on each update. The
 * first message starts a routine that prepares, adds the loader for the next scene, waits until it
 * is held and runs the after-load work. The second starts the transition, whose callback sets
 * IsNextScene; only then does OnUpdate let the scene activate, remove the loader and enter the
 * next main state. The progress flags are only ever set here, not reset, so each phase happens
 * once per state object.
 */
#include "app/flow/title_state_running.h"

#include "app/flow/dungeon_state_ready.h"
#include "app/flow/game_scene_manager.h"
#include "app/flow/game_state_trace.h"
#include "app/flow/lobby_manager.h"
#include "app/flow/lobby_state_ready.h"
#include "app/popup_callback.h"
#include "app/resource_manager.h"
#include "app/scene_transition.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/game_constants.h"
#include "foundation/global_data.h"

namespace qm {
namespace {

bool IsBattleTutorialComplete() { return Data::Game().IsTutorialComplete(eTutorialType::Battle); }

}  // namespace

void TitleState_Running::SetParams(ParamSet stateParams) {
  TitleState_Base::SetParams(std::move(stateParams));
  GameSceneManager::SendToUI(UIMessage::CompletedLoading);
}

void TitleState_Running::OnEnter() {
  GameStateTrace::Enter(*this);
  if (!GlobalData::IsTestMode()) GameStateManager::Send(EventName::OnStartLoadScene);
}

void TitleState_Running::OnEvent(EventMessage& msg) {
  if (msg.Msg == EventName::OnStartLoadScene) StartLoadScene();
  else if (msg.Msg == EventName::OnGotoScene) OnGotoScene();
}

void TitleState_Running::StartLoadScene() {
  // The sequence runs once per run; a second start (a double press of the
  // test panel's button) is ignored.
  if (loadStarted_ || !Owner) return;
  GameSceneManager* scenes = GameSceneManager::Instance();
  if (!scenes) {
    Log::Error("Start-up stopped: \"GlobalScene\" holds no GameSceneManager");
    return;
  }
  // Set only after the manager was found, so a start that stopped above can be asked for again.
  loadStarted_ = true;
  Routine routine;
  routine
      .Then([] {
        // The manager is looked up anew in each step, because frames pass between them and it may
        // be gone by then.
        GameSceneManager* manager = GameSceneManager::Instance();
        return manager ? Wait::ForTask(manager->CorBeforeLoad()) : Wait::Done();
      })
      .Then([this] {
        GameSceneManager* manager = GameSceneManager::Instance();
        // After a failed start the routine ends here: no loader is added, so OnUpdate has nothing
        // to hand over.
        if (!manager || manager->IsStartFailed()) return Wait::Done();
        SetScene();
        return Wait::Next();
      })
      .Then([this] { return SceneLoader && SceneLoader->IsLoad() ? Wait::Next() : Wait::Frame().Again(); })
      .Then([] {
        GameSceneManager* manager = GameSceneManager::Instance();
        return manager ? Wait::ForTask(manager->CorAfterLoad()) : Wait::Done();
      });
  TaskOptions options;
  // Unscaled, so the sequence keeps running while the time scale is 0.
  options.segment = TaskSegment::Unscaled;
  options.owner = &Owner->gameObject();
  options.tag = "TitleState_Running.OnStartLoadScene";
  Engine::Get().tasks().Start(std::move(routine), options);
}

void TitleState_Running::SetScene() {
  // OnUpdate makes the same test again to choose the next main state, so the tutorial's completion
  // must not change between the two, or the state would not match the loaded scene.
  std::string scene(IsBattleTutorialComplete() ? GameConf::LobbySceneName : GameConf::ArenaSceneName);
  // The load has to be asynchronous: a synchronous one would activate the scene at once instead of
  // holding it for the hand-over.
  SceneLoader = Owner->AddSubState<SceneLoadState>(CreateEventParam(scene, true));
}

void TitleState_Running::OnGotoScene() {
  if (goToScene_) return;
  // A pending prologue that has not been closed blocks the move; once it has been opened, repeated
  // messages end at the prologueOpened_ test and open no second popup.
  if (!GameSceneManager::IsProloguePending() || prologueClosed_) {
    GoToScene();
    return;
  }
  if (prologueOpened_) return;
  prologueOpened_ = true;
  // The prologue sends "OnGotoScene" when its pages end; closing it any
  // other way (the back key) goes on to the scene as well.
  GameSceneManager::SendToUI(EventName::OpenProloguePopup, PopupCallback().SetCloseCallback([] {
    // The state is looked up instead of captured, so a popup closed after the title has moved on
    // finds no TitleState_Running and does nothing.
    if (auto* state = dynamic_cast<TitleState_Running*>(GameStateManager::Instance().GetCurrentState())) {
      // Set before the call, which would otherwise stop at the prologueOpened_ test while the
      // prologue still counts as pending.
      state->prologueClosed_ = true;
      state->OnGotoScene();
    }
  }));
}

void TitleState_Running::GoToScene() {
  goToScene_ = true;
  // The second callback is the transition's permission to end, hence the negation; IsHandOverHeld
  // also advances its own start times when polled.
  SceneTransition::Show(false, [this] { OnFadeIn(); }, [this] { return !IsHandOverHeld(); });
  Data::SaveData(1);
}

void TitleState_Running::OnFadeIn() {
  IsNextScene = true;
  if (ResourceManager* resources = ResourceManager::Instance()) resources->ClearFontAssetData();
}

bool TitleState_Running::IsHandOverHeld() {
  const Time& time = Engine::Get().time();
  if (SceneLoader || !loaderDone_) {
    // Stamped on each poll while the loader remains, so the hold counts from the last poll before
    // it went. If that was at 12.0 s, a poll at 13.0 s still holds and the first one later than
    // that releases. Both clocks are stamped because the time scale may change before the test
    // below picks one.
    holdStart_ = time.time;
    holdStartUnscaled_ = time.unscaledTime;
    return true;
  }
  // Game time; while the game is paused, real time, so a paused game
  // cannot keep the screen covered for ever.
  if (time.timeScale > 0) return !(time.time - holdStart_ > kHandOverHold);
  return !(time.unscaledTime - holdStartUnscaled_ > kHandOverHold);
}

void TitleState_Running::OnUpdate() {
  TitleState_Base::OnUpdate();
  if (!IsNextScene || handOverDone_) return;
  if (SceneLoader) {
    if (!SceneLoader->IsActiveScene()) SceneLoader->SetAfterLoading();
    if (SceneLoader->IsCompleted()) {
      SceneLoader->Remove();
      SceneLoader = nullptr;
      loaderDone_ = true;
    }
    // The hand-over waits for a later update, even when the loader was removed in this one.
    return;
  }
  if (!loaderDone_) return;
  // Set before the state change, so another update of this state cannot hand over twice.
  handOverDone_ = true;
  if (IsBattleTutorialComplete()) {
    // The false tells LobbyState_Ready that the scene is already in, so it goes on without a load
    // of its own.
    SetNextStateImmediately<LobbyState_Ready>(CreateEventParam(false));
  } else {
    Data::Game().OnEnter_Arena();
    SetNextStateImmediately<DungeonState_Ready>(CreateEventParam(false));
  }
}

void TitleState_Running::OnExit() {
  TitleState_Base::OnExit();
  // Registered is used so that leaving the title clears an existing lobby manager without creating
  // one, as Instance would.
  if (LobbyManager* lobby = LobbyManager::Registered()) lobby->Clear();
}

}  // namespace qm
