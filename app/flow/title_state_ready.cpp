/*
 * Enters the title by adding a scene loader to the state hub and polling it on each update until
 * the scene is in, then switches to the running state; without an owner there is no loader and the
 * state stays where it is.
 */
#include "app/flow/title_state_ready.h"

#include "app/flow/game_state_trace.h"
#include "app/flow/title_state_running.h"
#include "app/scene_ui.h"
#include "foundation/game_constants.h"

namespace qm {

void TitleState_Ready::SetParams(ParamSet stateParams) {
  TitleState_Base::SetParams(std::move(stateParams));
  if (ISceneUI* ui = SceneUI::Get()) ui->EnterTitleUI();
}

void TitleState_Ready::OnEnter() {
  GameStateTrace::Enter(*this);
  SceneLoader = Owner ? Owner->AddSubState<SceneLoadState>(CreateEventParam(std::string(GameConf::TitleSceneName))) : nullptr;
}

void TitleState_Ready::OnUpdate() {
  TitleState_Base::OnUpdate();
  if (!SceneLoader) return;
  // Tried on each update: the loader ignores the call until its load is held, then activation is
  // allowed on the first one after that.
  if (!SceneLoader->IsActiveScene()) SceneLoader->SetAfterLoading();
  if (SceneLoader->IsCompleted()) {
    SceneLoader->Remove();
    SceneLoader = nullptr;
    SetNextState();
  }
}

void TitleState_Ready::SetNextState() { SetNextStateImmediately<TitleState_Running>(); }

}  // namespace qm
