// The title's loading state. On "OnStartLoadScene" (sent by itself, or by
// the test-mode panel in test mode) it runs the loading sequence before the
// next scene loads, starts loading "LobbyScene" (or "ArenaScene" while the
// battle tutorial is unfinished) with activation held, and runs the after-
// load sequence while that scene waits at 90 %. On "OnGotoScene" (the title
// screen sends it when loading is complete) it shows the prologue once, then
// covers the screen with the transition, lets the scene activate and hands
// over to the lobby or the first battle. Repeated messages start nothing new.
#pragma once

#include "app/flow/scene_load_state.h"
#include "app/flow/title_state_base.h"
#include "engine/core/scheduler.h"

namespace qm {

class TitleState_Running : public TitleState_Base {
 public:
  static constexpr double kHandOverHold = 1.0;  // game seconds the transition stays after the loader is gone

  SceneLoadState* SceneLoader = nullptr;
  bool IsNextScene = false;

  void SetParams(ParamSet stateParams) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;

  // Whether the sequence has started, and whether the hand-over has begun.
  bool IsLoadStarted() const { return loadStarted_; }
  bool IsGoToScene() const { return goToScene_; }

 private:
  void StartLoadScene();
  void SetScene();
  void OnGotoScene();
  void GoToScene();
  void OnFadeIn();
  // The transition's wait: holds while the loader exists, then until more
  // than kHandOverHold seconds of game time have passed.
  bool IsHandOverHeld();

  bool loadStarted_ = false;
  bool goToScene_ = false;
  bool prologueOpened_ = false;
  bool prologueClosed_ = false;
  bool loaderDone_ = false;
  bool handOverDone_ = false;
  double holdStart_ = 0;
  double holdStartUnscaled_ = 0;
};

}  // namespace qm
