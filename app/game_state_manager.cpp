/*
 * Forwards state requests and the per-frame calls to two state machines, and hands messages to the
 * states they run. Awake creates both machines, and each method tests its machine first, so a
 * request made before Awake has no effect. A static send finds the hub through Registered(), takes
 * a message and passes it to OnEvent; Dispatch then gives it to the current main state and the
 * running sub-states.
 */
#include "app/game_state_manager.h"

#include "app/game_state_base.h"

namespace qm {

void GameStateManager::Awake() {
  MonoSingletonWithCreateDontDestory<GameStateManager>::Awake();
  // Both machines get this hub as their owner, which is where SetParams takes a state's Owner
  // from.
  MainFSM = std::make_unique<SingleFiniteStateMachine<GameStateManager>>(this, false);
  SubFSM = std::make_unique<MultiFiniteStateMachine<GameStateManager>>(this);
}

void GameStateManager::Update() {
  if (MainFSM) MainFSM->Update();
  if (SubFSM) SubFSM->Update();
}

void GameStateManager::LateUpdate() {
  if (MainFSM) MainFSM->LateUpdate();
  if (SubFSM) SubFSM->LateUpdate();
}

void GameStateManager::SetNextState(GameStateType type, ParamSet params) {
  if (MainFSM) MainFSM->SetNextState(type, std::move(params));
}

void GameStateManager::SetNextStateImmediately(GameStateType type, ParamSet params) {
  if (MainFSM) MainFSM->SetNextStateImmediately(type, std::move(params));
}

GameState_Base* GameStateManager::GetCurrentState() const {
  // The cast yields null when there is no current state, and also when the state does not derive
  // from GameState_Base.
  return MainFSM ? dynamic_cast<GameState_Base*>(MainFSM->CurrentStatePtr()) : nullptr;
}

GameSubState_Base* GameStateManager::GetSubState(GameStateType type) const {
  return SubFSM ? dynamic_cast<GameSubState_Base*>(SubFSM->GetCurrState(type)) : nullptr;
}

void GameStateManager::RemoveSubState(FiniteState<GameStateManager>* state) {
  if (SubFSM) SubFSM->SetRemoveState(state);
}

void GameStateManager::RemoveSubStateImmediately(FiniteState<GameStateManager>* state) {
  if (SubFSM) SubFSM->SetRemoveStateImmediately(state);
}

void GameStateManager::Send(std::string_view msg) {
  if (GameStateManager* hub = Registered()) hub->OnEvent(EventMessageManager::CreateMessage(msg), true);
}

MessageHandle GameStateManager::SendEventMessageDontRemove(std::string_view msg, ParamSet params) {
  GameStateManager* hub = Registered();
  return hub ? hub->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), false) : MessageHandle();
}

void GameStateManager::Dispatch(EventMessage& msg) {
  // Each base has its own static kTag, so equal tag addresses prove the base type and make the
  // static_cast valid without a dynamic_cast.
  if (MainFSM)
    if (FiniteState<GameStateManager>* main = MainFSM->CurrentStatePtr(); main && main->BaseTag() == GameState_Base::Tag())
      static_cast<GameState_Base*>(main)->OnEvent(msg);
  if (!SubFSM) return;
  // The length is read again before each entry: a sub-state added during
  // delivery is not running yet and does not get this message.
  for (size_t i = 0; i < SubFSM->CurrentStates.size(); ++i) {
    // The entry is fetched by index because OnEvent may add or remove sub-states, which could
    // invalidate an iterator or a reference into the list.
    FiniteState<GameStateManager>* sub = SubFSM->CurrentStates[i];
    if (sub->BaseTag() == GameSubState_Base::Tag()) static_cast<GameSubState_Base*>(sub)->OnEvent(msg);
  }
}

}  // namespace qm
