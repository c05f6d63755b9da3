/*
 * Sub-states and popups reset their links here and can leave through the parent's chain or through
 * the machine alone.
 */
#include "ui/ui_sub_state_base.h"

namespace qm {

void UISubState_Base::SetParams(ParamSet stateParams) {
  UIState::SetParams(std::move(stateParams));
  PreState = nullptr;
  NextState = nullptr;
  Owner = Machine ? Machine->Owner : nullptr;
}

void UISubState_Base::OnExit() {
  UIState::OnExit();
  RemoveAllPopup();
}

void UISubState_Base::SelfRemove(bool isActive) {
  // Only Nothing lets the parent remove this popup; any other result ends the call.
  if (RemoveAllPopup() != RemoveType::Nothing) return;
  if (Parent) Parent->RemovePopup(this, isActive);
}

void UISubState_Base::Remove() {
  if (Machine) Machine->SetRemoveState(this);
}

void UISubState_Base::RemoveStateImmediately() {
  if (Machine) Machine->SetRemoveStateImmediately(this);
}

}  // namespace qm
