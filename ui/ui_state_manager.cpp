/*
 * Runs the UI on two machines, one for the scene state and one for parallel sub-states, and
 * delivers messages to both. A static send looks up the registered hub, and Dispatch passes the
 * message through the scene states before the sub-states. Awake has to build the machines first:
 * without its machine, a forwarding method does nothing or returns null. Receivers may change
 * states during delivery, so Dispatch reads the machines as it goes.
 */
#include "ui/ui_state_manager.h"

#include "engine/input/input_state.h"
#include "foundation/event_name.h"
#include "foundation/ui_hub_link.h"
#include "ui/ui_state_base.h"
#include "ui/ui_sub_state_base.h"

namespace qm {
namespace {

// BaseTag is final in UIState_Base, so an equal tag proves the static_cast valid; null and
// sub-states give null.
UIState_Base* AsUIStateBase(FiniteState<UIStateManager>* state) {
  return state && state->BaseTag() == UIState_Base::Tag() ? static_cast<UIState_Base*>(state) : nullptr;
}

}  // namespace

void UIStateManager::Awake() {
  MonoSingletonWithCreateDontDestory<UIStateManager>::Awake();
  MainFSM = std::make_unique<SingleFiniteStateMachine<UIStateManager>>(this, false);
  SubFSM = std::make_unique<MultiFiniteStateMachine<UIStateManager>>(this);
  // Bound last, so a message arriving through the link finds both machines built.
  UIHubLink::BindTo<UIStateManager>();
}

void UIStateManager::Update() {
  if (MainFSM) MainFSM->Update();
  if (SubFSM) SubFSM->Update();
  // Read after both machines have updated, so the key acts on the scene state that this frame's
  // switch made current.
  if (InputState* input = Engine::Get().FindService<InputState>(); input && input->backKeyDown())
    Send(EventName::ClosePopup);
}

void UIStateManager::LateUpdate() {
  if (MainFSM) MainFSM->LateUpdate();
  if (SubFSM) SubFSM->LateUpdate();
}

void UIStateManager::Send(std::string_view msg) {
  if (UIStateManager* hub = Registered()) hub->OnEvent(EventMessageManager::CreateMessage(msg), true);
}

MessageHandle UIStateManager::SendDontRemove(std::string_view msg, ParamSet ps) {
  UIStateManager* hub = Registered();
  return hub ? hub->OnEvent(EventMessageManager::CreateMessage(msg, std::move(ps)), false) : MessageHandle();
}

void UIStateManager::Dispatch(EventMessage& msg) {
  if (MainFSM) {
    if (UIState_Base* current = AsUIStateBase(MainFSM->CurrentStatePtr())) current->OnEvent(msg);
    // Read after the current state handled it: a state it requested meanwhile gets the message too.
    if (UIState_Base* pending = AsUIStateBase(MainFSM->NextStatePtr())) pending->OnEvent(msg);
  }
  if (!SubFSM) return;
  // Newest first over the live list; indices that a receiver's immediate
  // removals pushed past the end are skipped, and states entered meanwhile
  // (always at the end) are never reached.
  std::vector<FiniteState<UIStateManager>*>& subs = SubFSM->CurrentStates;
  // With four sub-states i starts at 3. If that receiver removes the last two at once, the size
  // becomes 2, so i = 2 is skipped and i = 1 is next.
  for (size_t i = subs.size(); i-- > 0;) {
    if (i >= subs.size()) continue;
    if (UISubState_Base* sub = AsUISubState(subs[i])) sub->OnEvent(msg);
  }
}

void UIStateManager::SetNextState(UIStateType type, ParamSet nextParams) {
  if (MainFSM) MainFSM->SetNextState(type, std::move(nextParams));
}

void UIStateManager::SetNextStateImmediately(UIStateType type, ParamSet nextParams) {
  if (MainFSM) MainFSM->SetNextStateImmediately(type, std::move(nextParams));
}

UIState_Base* UIStateManager::GetCurState() const { return MainFSM ? AsUIStateBase(MainFSM->CurrentStatePtr()) : nullptr; }

UISubState_Base* UIStateManager::AddSubState(UIStateType type, ParamSet nextParams) {
  // The type is tested after the machine has taken the request, so null alone does not prove that
  // nothing was added.
  return SubFSM ? AsUISubState(SubFSM->SetNextState(type, std::move(nextParams))) : nullptr;
}

UISubState_Base* UIStateManager::AddSubStateImmediately(UIStateType type, ParamSet nextParams) {
  return SubFSM ? AsUISubState(SubFSM->SetNextStateImmediately(type, std::move(nextParams))) : nullptr;
}

void UIStateManager::RemoveSubState(UISubState_Base* state) {
  if (SubFSM) SubFSM->SetRemoveState(state);
}

void UIStateManager::RemoveSubState(UIStateType type) {
  if (SubFSM) SubFSM->SetRemoveState(type);
}

void UIStateManager::SetRemoveSubStateImmediately(UISubState_Base* state) {
  if (SubFSM) SubFSM->SetRemoveStateImmediately(state);
}

void UIStateManager::SetRemoveSubStateImmediately(UIStateType type) {
  if (SubFSM) SubFSM->SetRemoveStateImmediately(type);
}

}  // namespace qm
