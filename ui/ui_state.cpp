#include "ui/ui_state.h"

#include "ui/ui_state_base.h"
#include "ui/ui_sub_state_base.h"

namespace qm {
namespace {

bool Refused(RemoveType r) { return HasFlag(r, RemoveType::Block); }

}  // namespace

UIState::UIState() : PopupFSM(std::make_unique<UIStateMachine>(nullptr)) {}
UIState::~UIState() = default;

void UIState::SetParams(ParamSet stateParams) {
  FiniteState<UIStateManager>::SetParams(std::move(stateParams));
  Parent = nullptr;
  Popup = nullptr;
  IsActive = true;
  if (PopupFSM) retired_.push_back(std::move(PopupFSM));
  PopupFSM = std::make_unique<UIStateMachine>(Machine ? Machine->Owner : nullptr);
}

void UIState::OnUpdate() {
  retired_.clear();
  FiniteState<UIStateManager>::OnUpdate();
  PopupFSM->Update();
}

void UIState::OnLateUpdate() {
  FiniteState<UIStateManager>::OnLateUpdate();
  PopupFSM->LateUpdate();
}

void UIState::OnActive() {
  if (Popup)
    Popup->OnActive();
  else
    IsActive = true;
}

void UIState::OnInactive() {
  if (Popup)
    Popup->OnInactive();
  else
    IsActive = false;
}

void UIState::OnEvent(EventMessage& msg) {
  // Receivers may open and close popups: walk the live list by index, from
  // the top as it stood at the start, skipping what has gone meanwhile. The
  // machine is held so a SetParams during the walk cannot pull it away.
  UIStateMachine* fsm = PopupFSM.get();
  for (size_t i = fsm->CurrentStates.size(); i-- > 0;) {
    if (i >= fsm->CurrentStates.size()) continue;
    if (UISubState_Base* popup = AsUISubState(fsm->CurrentStates[i])) popup->OnEvent(msg);
  }
}

RemoveType UIState::RemovePopup(bool isActive) { return RemovePopup(Popup, isActive); }

RemoveType UIState::RemovePopup(UISubState_Base* popup, bool isActive) {
  if (!popup || popup->Parent != this) return RemoveType::Nothing;
  if (!popup->IsPossibleClose()) {
    popup->OnBlockClosePopup();
    return RemoveType::Block;
  }
  // One popup per call: its own deepest top goes first.
  if (RemoveType r = popup->RemovePopup(isActive); r != RemoveType::Nothing) return r | RemoveType::Child;

  UISubState_Base* lower = popup->PreState;
  UISubState_Base* upper = popup->NextState;
  const bool wasTop = Popup == popup;
  popup->Parent = nullptr;
  popup->PreState = nullptr;
  popup->NextState = nullptr;
  if (lower) lower->NextState = upper;
  if (upper) upper->PreState = lower;
  if (wasTop) Popup = lower;

  PopupFSM->SetRemoveStateImmediately(popup);

  // A popup that still stands under another one stays inactive. The exit may
  // have opened a popup on this chain (a close action), so what becomes
  // active is the chain's top as it stands now, not the popup that was below.
  if (isActive && wasTop) {
    if (Popup)
      Popup->OnActive();
    else
      OnActive();
  }
  return RemoveType::Popup;
}

RemoveType UIState::RemoveAllPopup() {
  for (;;) {
    RemoveType r = RemovePopup(true);
    if (r == RemoveType::Nothing || Refused(r)) return r;
  }
}

RemoveType UIState::RemovePopup(UIStateType type, bool isActive) {
  RemoveType last = RemoveType::Nothing;
  RemoveTypeIn(*this, Popup, type, isActive, last);
  return last;
}

// For a popup from the top of a chain: its own popups, then the popups
// below it, then the popup itself.
void UIState::RemoveTypeIn(UIState& chain, UISubState_Base* from, const UIStateType& type, bool isActive,
                           RemoveType& last) {
  if (!from) return;
  RemoveTypeIn(*from, from->Popup, type, isActive, last);
  RemoveTypeIn(chain, from->PreState, type, isActive, last);
  if (type.IsExactly(*from)) last = chain.RemovePopup(from, isActive);
}

bool UIState::IsCurrentPopupState(UIStateType type) const { return PopupFSM->GetCurrState(type) != nullptr; }

UISubState_Base* UIState::FindSubPopup(UIStateType type) const { return AsUISubState(PopupFSM->GetCurrState(type)); }

UISubState_Base* UIState::FindPopup(UIStateType type) const { return Parent ? Parent->FindSubPopup(type) : nullptr; }

UISubState_Base* UIState::InnerAddPopup(UIStateType type, ParamSet nextParams) {
  UISubState_Base* popup = AsUISubState(PopupFSM->SetNextStateImmediately(type, std::move(nextParams)));
  if (!popup) return nullptr;
  // Entered before it is linked, and before the popup below loses focus.
  if (UISubState_Base* top = Popup) {
    popup->PreState = top;
    popup->NextState = nullptr;
    top->SetNextPopup(popup);
    top->OnInactive();
  }
  Popup = popup;
  popup->Parent = this;
  return popup;
}

UISubState_Base* UIState::AddPopup(UIStateType type, ParamSet nextParams) {
  return IsActive ? InnerAddPopup(type, std::move(nextParams)) : nullptr;
}

namespace {

// A single popup asked for again while it is on top is opened again in
// place, with the new parameters, rather than stacked twice.
UISubState_Base* ReopenIfOnTop(UISubState_Base* top, const UIStateType& type, ParamSet& nextParams) {
  if (!top || !type.IsExactly(*top)) return nullptr;
  top->SetOpen(std::move(nextParams));
  return top;
}

}  // namespace

UISubState_Base* UIState::AddSinglePopup(UIStateType type, ParamSet nextParams) {
  if (!IsActive) return nullptr;
  if (UISubState_Base* reopened = ReopenIfOnTop(Popup, type, nextParams)) return reopened;
  return InnerAddPopup(type, std::move(nextParams));
}

UISubState_Base* UIState::SetSinglePopup(UIStateType type, ParamSet nextParams) {
  if (!IsActive) return nullptr;
  if (UISubState_Base* reopened = ReopenIfOnTop(Popup, type, nextParams)) return reopened;
  return SetPopup(type, std::move(nextParams));
}

UISubState_Base* UIState::SetPopup(UIStateType type, ParamSet nextParams) {
  if (!IsActive) return nullptr;
  UIState* root = this;
  while (root->Parent) root = root->Parent;
  UISubState_Base* result = nullptr;
  // Only a scene state's tree is searched.
  if (root->BaseTag() == UIState_Base::Tag()) {
    bool stop = false;
    result = SearchSetPopup(*root, type, nextParams, stop);
  }
  if (!result) result = InnerAddPopup(type, std::move(nextParams));
  return result;
}

namespace {

// Closes every popup above `popup` on its chain, the highest first, without
// re-activation. Collected first: a refusing one stays where it is.
void CloseAbove(UISubState_Base& popup) {
  std::vector<UISubState_Base*> above;
  for (UISubState_Base* p = popup.NextState; p; p = p->NextState) above.push_back(p);
  for (auto it = above.rbegin(); it != above.rend(); ++it) (*it)->SelfRemove(false);
}

}  // namespace

UISubState_Base* UIState::SearchSetPopup(UIState& chain, const UIStateType& type, const ParamSet& nextParams,
                                         bool& stop) {
  UISubState_Base* result = nullptr;
  for (UISubState_Base* x = chain.Popup; x && !stop;) {
    if (UISubState_Base* inner = SearchSetPopup(*x, type, nextParams, stop)) result = inner;
    if (stop) break;
    UISubState_Base* below = x->PreState;
    if (!result && type.IsExactly(*x)) {
      CloseAbove(*x);
      x->SelfRemove(false);
      // The closed object is stored, so it is the one entered again, now on
      // the popups that stood below it.
      result = chain.InnerAddPopup(type, nextParams);
      below = nullptr;
    }
    if (result && x->Parent && x->Parent->BaseTag() == UIState_Base::Tag()) {
      stop = true;
      CloseAbove(*x);
      break;
    }
    x = below;
  }
  return result;
}

UIState* UIState::ClimbParents(int parentCount) {
  UIState* state = this;
  for (int i = 0; i < parentCount; ++i) {
    state = state->Parent;
    if (!state || !state->IsActive) return nullptr;
  }
  return state;
}

UISubState_Base* UIState::RecursiveAddParentPopup(int parentCount, UIStateType type, ParamSet nextParams) {
  UIState* target = ClimbParents(parentCount);
  return target ? target->AddPopup(type, std::move(nextParams)) : nullptr;
}

UISubState_Base* UIState::RecursiveAddParentSinglePopup(int parentCount, UIStateType type, ParamSet nextParams) {
  UIState* target = ClimbParents(parentCount);
  return target ? target->AddSinglePopup(type, std::move(nextParams)) : nullptr;
}

UISubState_Base* UIState::RecursiveSetParentPopup(int parentCount, UIStateType type, ParamSet nextParams) {
  UIState* target = ClimbParents(parentCount);
  return target ? target->SetPopup(type, std::move(nextParams)) : nullptr;
}

UISubState_Base* UIState::RecursiveSetParentSinglePopup(int parentCount, UIStateType type, ParamSet nextParams) {
  UIState* target = ClimbParents(parentCount);
  return target ? target->SetSinglePopup(type, std::move(nextParams)) : nullptr;
}

UISubState_Base* UIState::SetParentPopup(UIStateType type, ParamSet nextParams) {
  return RecursiveSetParentPopup(1, type, std::move(nextParams));
}

UISubState_Base* UIState::CloseAddPopup(UIStateType type, ParamSet nextParams) {
  if (!IsActive) return nullptr;
  if (Refused(RemovePopup(false)) || !IsActive) return nullptr;
  return InnerAddPopup(type, std::move(nextParams));
}

UISubState_Base* UIState::CloseAddPopup(UIStateType closeType, UIStateType openType, ParamSet nextParams) {
  if (!IsActive) return nullptr;
  if (Refused(RemovePopup(closeType, false)) || !IsActive) return nullptr;
  return InnerAddPopup(openType, std::move(nextParams));
}

UISubState_Base* UIState::CloseSetPopup(UIStateType type, ParamSet nextParams) {
  if (!IsActive) return nullptr;
  if (Refused(RemovePopup(false))) return nullptr;
  return SetPopup(type, std::move(nextParams));
}

UISubState_Base* UIState::CloseSetPopup(UIStateType closeType, UIStateType openType, ParamSet nextParams) {
  if (!IsActive) return nullptr;
  if (Refused(RemovePopup(closeType, false))) return nullptr;
  return SetPopup(openType, std::move(nextParams));
}

UISubState_Base* UIState::RecursiveCloseAddParentPopup(int parentCount, UIStateType type, ParamSet nextParams) {
  UIState* target = ClimbParents(parentCount);
  return target ? target->CloseAddPopup(type, std::move(nextParams)) : nullptr;
}

UISubState_Base* UIState::RecursiveCloseAddParentPopup(int parentCount, UIStateType closeType, UIStateType openType,
                                                       ParamSet nextParams) {
  UIState* target = ClimbParents(parentCount);
  return target ? target->CloseAddPopup(closeType, openType, std::move(nextParams)) : nullptr;
}

UISubState_Base* UIState::RecursiveCloseSetParentPopup(int parentCount, UIStateType type, ParamSet nextParams) {
  UIState* target = ClimbParents(parentCount);
  return target ? target->CloseSetPopup(type, std::move(nextParams)) : nullptr;
}

UISubState_Base* UIState::RecursiveCloseSetParentPopup(int parentCount, UIStateType closeType, UIStateType openType,
                                                       ParamSet nextParams) {
  UIState* target = ClimbParents(parentCount);
  return target ? target->CloseSetPopup(closeType, openType, std::move(nextParams)) : nullptr;
}

}  // namespace qm
