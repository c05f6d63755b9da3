// UIState_Base: the base of the scene UI states on the hub's main machine
// (title, lobby, battle). It answers the popup-control messages "ClosePopup"
// (the back key), "ClearPopup" and "SetLockClosePopupSetting"; derived scene
// states call its OnEvent first and then route their own popup requests.
#pragma once

#include "ui/ui_state.h"

namespace qm {

class UIState_Base : public UIState {
 public:
  UIStateManager* Owner = nullptr;
  // While set, "ClosePopup" from any source does nothing; cleared by SetParams.
  bool IsLockClosePopup = false;

  void SetParams(ParamSet stateParams) override;
  // Asks the hub's main machine for the next scene state.
  void SetNextState(UIStateType type, ParamSet nextParams) override;
  using FiniteState<UIStateManager>::SetNextState;
  // The parameters are cleared, then every popup closes (with re-activation).
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;

  // Closes popups from the top while the top one allows closing.
  void ClearPopup();
  // The back-key close: exactly the innermost topmost popup, or
  // OnNothingPopupToClose when there is none; nothing while locked.
  void ClosePopup();
  virtual void OnNothingPopupToClose() {}

  static const void* Tag() { return &kTag; }
  const void* BaseTag() const final { return Tag(); }

 private:
  static constexpr char kTag = 0;
};

}  // namespace qm
