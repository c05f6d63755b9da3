// The game-state hub: one main game state at a time (title, lobby, battle)
// and any number of parallel sub-states (the scene loader, the battle rules),
// driven every frame, main state first, and handed every message sent to the
// game side. Created on first use and kept for the whole run, so the timed
// steps states start on it survive the scene loads they cause. Sends never
// create the hub.
#pragma once

#include <memory>
#include <string_view>

#include "foundation/event_receiver.h"
#include "foundation/multi_finite_state_machine.h"
#include "foundation/single_finite_state_machine.h"
#include "foundation/singleton.h"

namespace qm {

class GameStateManager;
class GameState_Base;
class GameSubState_Base;

using GameStateType = StateType<GameStateManager>;

class GameStateManager : public MonoSingletonWithCreateDontDestory<GameStateManager>, public IEventReceiver {
 public:
  // Main states never roll back.
  std::unique_ptr<SingleFiniteStateMachine<GameStateManager>> MainFSM;
  std::unique_ptr<MultiFiniteStateMachine<GameStateManager>> SubFSM;

  // Requests the main state; MainFSM switches at its next update.
  void SetNextState(GameStateType type, ParamSet params = {});
  void SetNextStateImmediately(GameStateType type, ParamSet params = {});
  template <class S>
  void SetNextState(ParamSet params = {}) {
    SetNextState(GameStateType::Of<S>(), std::move(params));
  }
  template <class S>
  void SetNextStateImmediately(ParamSet params = {}) {
    SetNextStateImmediately(GameStateType::Of<S>(), std::move(params));
  }

  // The current main state when it is a GameState_Base, else null.
  GameState_Base* GetCurrentState() const;
  // The sub-state of the type (pending first, then running) when it is a
  // GameSubState_Base, else null.
  GameSubState_Base* GetSubState(GameStateType type) const;
  template <class S>
  S* GetSubState() const {
    return dynamic_cast<S*>(GetSubState(GameStateType::Of<S>()));
  }

  // Added at SubFSM's next update; the state object, or null when it is no T.
  template <class T>
  T* AddSubState(ParamSet params = {}) {
    if (!SubFSM) return nullptr;
    return dynamic_cast<T*>(SubFSM->SetNextState(GameStateType::Of<T>(), std::move(params)));
  }
  template <class T>
  T* AddSubStateImmediately(ParamSet params = {}) {
    if (!SubFSM) return nullptr;
    return dynamic_cast<T*>(SubFSM->SetNextStateImmediately(GameStateType::Of<T>(), std::move(params)));
  }
  // Removed at SubFSM's next update; a still pending addition is cancelled.
  void RemoveSubState(FiniteState<GameStateManager>* state);
  template <class T>
  void RemoveSubState() {
    if (SubFSM) SubFSM->SetRemoveState(GameStateType::Of<T>());
  }
  // Removed now: its exit hook runs before this returns.
  void RemoveSubStateImmediately(FiniteState<GameStateManager>* state);

  // The static send family. Each does nothing when the hub does not exist
  // (and then takes nothing from the message pool); otherwise it takes a
  // pooled message, delivers it and returns it to the pool.
  static void Send(std::string_view msg);
  // A value that already is a parameter set is passed on as that very set; a
  // null pointer sends no parameters; anything else is wrapped in EventParam<T1>.
  template <class T1>
  static void Send(std::string_view msg, T1&& t1) {
    if (GameStateManager* hub = Registered())
      hub->OnEvent(EventMessageManager::CreateMessage(msg, MakeParamSet(std::forward<T1>(t1))), true);
  }
  template <class T1, class T2>
  static void Send(std::string_view msg, T1&& t1, T2&& t2) {
    if (GameStateManager* hub = Registered())
      hub->OnEvent(EventMessageManager::CreateMessage(msg, CreateEventParam(std::forward<T1>(t1), std::forward<T2>(t2))),
                   true);
  }
  template <class T1, class T2, class T3>
  static void Send(std::string_view msg, T1&& t1, T2&& t2, T3&& t3) {
    if (GameStateManager* hub = Registered())
      hub->OnEvent(EventMessageManager::CreateMessage(
                       msg, CreateEventParam(std::forward<T1>(t1), std::forward<T2>(t2), std::forward<T3>(t3))),
                   true);
  }
  // The question form: delivers without returning the message and hands it
  // back with any answer a receiver wrote; the caller's handle returns it to
  // the pool. An empty handle when the hub does not exist.
  static MessageHandle SendEventMessageDontRemove(std::string_view msg, ParamSet params = {});

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  // The main state first, then the sub-states in the order they were added.
  void Dispatch(EventMessage& msg) override;
};

}  // namespace qm
