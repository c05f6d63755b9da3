/*
 * Scene states handle popup-control messages here once their popup chain has been offered them,
 * and drop the chain when they exit.
 */
#include "ui/ui_state_base.h"

#include "foundation/event_name.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

void UIState_Base::SetParams(ParamSet stateParams) {
  UIState::SetParams(std::move(stateParams));
  IsLockClosePopup = false;
  Owner = Machine ? Machine->Owner : nullptr;
}

void UIState_Base::SetNextState(UIStateType type, ParamSet nextParams) {
  // Owner is null until SetParams finds a machine; the request then takes the base route.
  if (Owner)
    Owner->SetNextState(type, std::move(nextParams));
  else
    UIState::SetNextState(type, std::move(nextParams));
}

void UIState_Base::OnExit() {
  UIState::OnExit();
  RemoveAllPopup();
}

void UIState_Base::OnEvent(EventMessage& msg) {
  UIState::OnEvent(msg);
  if (msg.Msg == EventName::ClearPopup) {
    ClearPopup();
  } else if (msg.Msg == EventName::ClosePopup) {
    ClosePopup();
  } else if (msg.Msg == EventName::SetLockClosePopup && msg.IsInParam(0)) {
    if (IsType<bool>(msg.InParams)) IsLockClosePopup = Cast<bool>(msg.InParams)->item1;
  }
}

void UIState_Base::ClearPopup() {
  // Block must end the loop, or the same refusing popup would be tried forever. After Child the
  // same top is tried again, since only a popup nested in it went.
  while (Popup && Popup->IsPossibleClose())
    if (HasFlag(RemovePopup(true), RemoveType::Block)) break;
}

void UIState_Base::ClosePopup() {
  if (IsLockClosePopup) return;
  if (!Popup) {
    OnNothingPopupToClose();
    return;
  }
  // The innermost topmost popup goes: the top's own chain first.
  if (Popup->RemovePopup(true) == RemoveType::Nothing) RemovePopup(true);
}

}  // namespace qm
