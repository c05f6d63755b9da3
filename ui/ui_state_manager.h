// UIStateManager: the UI-state hub, the one entry of all UI traffic. Code
// anywhere sends named messages through its static Send family; the hub
// delivers each to the scene UI state on its main machine, the one pending
// there, and the sub-states on its sub machine, every state offering it to
// its popups first. Created on first use, kept for the whole run; it binds
// itself as the UI hub when it wakes up. Sends before that are dropped.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/event_receiver.h"
#include "foundation/multi_finite_state_machine.h"
#include "foundation/single_finite_state_machine.h"
#include "foundation/singleton.h"
#include "ui/ui_state.h"

namespace qm {

class UIState_Base;
class UISubState_Base;

class UIStateManager : public MonoSingletonWithCreateDontDestory<UIStateManager>, public IEventReceiver {
 public:
  // One scene UI state (no rollback: nothing returns to an earlier scene state).
  std::unique_ptr<SingleFiniteStateMachine<UIStateManager>> MainFSM;
  // The parallel sub-states.
  std::unique_ptr<MultiFiniteStateMachine<UIStateManager>> SubFSM;

  // The static send family: nothing happens (and no message is taken from
  // the pool) while the hub does not exist; otherwise a pooled message is
  // delivered and returned to its pool, so receivers copy what they need.
  static void Send(std::string_view msg);
  // A null pointer sends no parameters; a parameter record (a ParamSet, or an
  // EventParam value) travels as it is; any other value is wrapped in EventParam<T1>.
  template <class T1>
  static void Send(std::string_view msg, T1&& t1) {
    if (UIStateManager* hub = Registered()) hub->OnEvent(EventMessageManager::CreateMessage(msg, WrapOne(std::forward<T1>(t1))), true);
  }
  template <class T1, class T2>
  static void Send(std::string_view msg, T1&& t1, T2&& t2) {
    if (UIStateManager* hub = Registered())
      hub->OnEvent(EventMessageManager::CreateMessage(msg, CreateEventParam(std::forward<T1>(t1), std::forward<T2>(t2))),
                   true);
  }
  template <class T1, class T2, class T3>
  static void Send(std::string_view msg, T1&& t1, T2&& t2, T3&& t3) {
    if (UIStateManager* hub = Registered())
      hub->OnEvent(EventMessageManager::CreateMessage(
                       msg, CreateEventParam(std::forward<T1>(t1), std::forward<T2>(t2), std::forward<T3>(t3))),
                   true);
  }
  // Delivers `ps` as the parameters and hands the message back, answer
  // included; the handle returns it to the pool. Empty without a hub.
  static MessageHandle SendDontRemove(std::string_view msg, ParamSet ps);

  // Main machine: SetParams of the new state runs now; the switch happens at
  // the next frame update, or before returning with the immediate form.
  void SetNextState(UIStateType type, ParamSet nextParams = {});
  void SetNextStateImmediately(UIStateType type, ParamSet nextParams = {});
  template <class S>
  void SetNextState(ParamSet nextParams = {}) {
    SetNextState(UIStateType::Of<S>(), std::move(nextParams));
  }
  template <class S>
  void SetNextStateImmediately(ParamSet nextParams = {}) {
    SetNextStateImmediately(UIStateType::Of<S>(), std::move(nextParams));
  }
  // The current scene UI state; null when there is none.
  UIState_Base* GetCurState() const;

  // Sub machine. The added state object, or null when the type is no
  // UISubState_Base. A type already running gets a second object unless a
  // stored one is free.
  UISubState_Base* AddSubState(UIStateType type, ParamSet nextParams = {});
  UISubState_Base* AddSubStateImmediately(UIStateType type, ParamSet nextParams = {});
  template <class S>
  S* AddSubState(ParamSet nextParams = {}) {
    return dynamic_cast<S*>(AddSubState(UIStateType::Of<S>(), std::move(nextParams)));
  }
  template <class S>
  S* AddSubStateImmediately(ParamSet nextParams = {}) {
    return dynamic_cast<S*>(AddSubStateImmediately(UIStateType::Of<S>(), std::move(nextParams)));
  }
  // Removed at the next frame update (a pending one is dropped unentered).
  void RemoveSubState(UISubState_Base* state);
  void RemoveSubState(UIStateType type);
  // Removed and exited now (every one of exactly the type, last first).
  void SetRemoveSubStateImmediately(UISubState_Base* state);
  void SetRemoveSubStateImmediately(UIStateType type);
  // The first pending, else current, sub-state of type T or derived; null
  // when none, or when that one is marked for removal.
  template <class T>
  T* GetSubState() const {
    return SubFSM ? dynamic_cast<T*>(SubFSM->GetCurrState(UIStateType::Of<T>())) : nullptr;
  }
  // The current scene state is T or derived, or an entered sub-state is exactly T.
  template <class T>
  bool IsState() const {
    return (MainFSM && MainFSM->IsCurrentState(UIStateType::Of<T>())) ||
           (SubFSM && SubFSM->IsCurrentState(UIStateType::Of<T>()));
  }

 protected:
  void Awake() override;
  // Main machine, sub machine, then "ClosePopup" when the back key went down.
  void Update() override;
  void LateUpdate() override;
  // Current scene state, pending scene state, then sub-states newest first.
  void Dispatch(EventMessage& msg) override;

 private:
  template <class T1>
  static ParamSet WrapOne(T1&& t1) {
    using V = std::decay_t<T1>;
    if constexpr (std::is_base_of_v<IEventParam, V>)
      return std::make_shared<const V>(std::forward<T1>(t1));
    else
      return MakeParamSet(std::forward<T1>(t1));
  }
};

}  // namespace qm
