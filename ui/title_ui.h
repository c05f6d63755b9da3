// The title's scene UI states on the UI hub: TitleUI_Ready waits until the
// shell's running title state reports "CompletedLoading" (it opens no
// popups), then TitleUI_Running takes over: it makes the title scene current,
// keeps the loading display beside it and opens the popups asked for before
// the lobby exists (alert, terms, tracking consent, prologue), stacking each.
#pragma once

#include "engine/core/ref.h"
#include "ui/lobby_ui_base.h"

namespace qm {

class TitleUI_Base : public UIState_Base {
 public:
  void SetParams(ParamSet stateParams) override { UIState_Base::SetParams(std::move(stateParams)); }
  void OnUpdate() override { UIState_Base::OnUpdate(); }
};

class TitleUI_Ready : public LobbyUI_Base {
 public:
  void OnEvent(EventMessage& msg) override;
};

class TitleUI_Running : public TitleUI_Base {
 public:
  Ref<Transform> StateObj;

  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;
  // The back key on the title with no popup open does nothing.
  void OnNothingPopupToClose() override {}
};

}  // namespace qm
