// The state-machine framework every flow of the game runs on: FiniteState,
// the base of every state with its hooks; FiniteStateMachine, the contract
// the one-state and many-state machines fulfil; StateType, how a request
// names the class to use; ChangeStateInfo, the return record of the
// one-state machine. States are requested by type, never constructed by
// callers; a machine constructs each object once and reuses it by exact type.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "foundation/event_param.h"
#include "foundation/manager_registry.h"

namespace qm {

template <class TOwner>
class FiniteState;
template <class TOwner>
class FiniteStateMachine;

// A state class as a value: its exact class, a same-or-derived test and a
// constructor without arguments (null for abstract bases, which can be
// tested for but not requested).
template <class TOwner>
struct StateType {
  const std::type_info* info = nullptr;
  std::unique_ptr<FiniteState<TOwner>> (*create)() = nullptr;
  bool (*matches)(const FiniteState<TOwner>&) = nullptr;

  template <class S>
  static StateType Of() {
    static_assert(std::is_base_of_v<FiniteState<TOwner>, S>, "not a state of this owner type");
    StateType t;
    t.info = &typeid(S);
    if constexpr (!std::is_abstract_v<S> && std::is_default_constructible_v<S>)
      t.create = [] { return std::unique_ptr<FiniteState<TOwner>>(std::make_unique<S>()); };
    t.matches = [](const FiniteState<TOwner>& s) { return dynamic_cast<const S*>(&s) != nullptr; };
    return t;
  }

  explicit operator bool() const { return info != nullptr; }
  bool operator==(const StateType& other) const {
    if (!info || !other.info) return info == other.info;
    return *info == *other.info;
  }
  // The object's class is exactly this type.
  bool IsExactly(const FiniteState<TOwner>& state) const { return info && typeid(state) == *info; }
  // The object's class is this type or derived from it.
  bool Matches(const FiniteState<TOwner>& state) const { return matches && matches(state); }
  std::string Name() const { return info ? BareTypeName(*info) : std::string("(none)"); }
};

// What the one-state machine records of a state it leaves, for rollback.
template <class TOwner>
struct ChangeStateInfo {
  ParamSet StateParams;
  StateType<TOwner> Type;
  ChangeStateInfo() = default;
  ChangeStateInfo(StateType<TOwner> type, ParamSet params) : StateParams(std::move(params)), Type(type) {}
};

template <class TOwner>
class FiniteState {
 public:
  using OwnerType = TOwner;

  FiniteState() = default;
  FiniteState(const FiniteState&) = delete;
  FiniteState& operator=(const FiniteState&) = delete;
  virtual ~FiniteState() = default;

  // Whether the next entry runs OnEnter; OnReset sets it again after every entry.
  bool IsOnEnter = true;
  // The parameter set of the coming or current visit; cleared by OnExit.
  ParamSet StateParams;
  // The machine that constructed the state.
  FiniteStateMachine<TOwner>* Machine = nullptr;

  // Called once, right after construction.
  virtual void Init(FiniteStateMachine<TOwner>* machine) { Machine = machine; }
  // Called at every request of the state, before it is entered.
  virtual void SetParams(ParamSet stateParams) { StateParams = std::move(stateParams); }
  virtual std::string PrintLog() { return {}; }
  // Forward to the machine; nothing without one.
  virtual void SetNextState(StateType<TOwner> type, ParamSet nextParams) {
    if (Machine) Machine->SetNextState(type, std::move(nextParams));
  }
  virtual void SetNextStateImmediately(StateType<TOwner> type, ParamSet nextParams) {
    if (Machine) Machine->SetNextStateImmediately(type, std::move(nextParams));
  }
  virtual void SetNextStateImmediatelyWithoutOnEnter(StateType<TOwner> type, ParamSet nextParams) {
    if (Machine) Machine->SetNextStateImmediatelyWithoutOnEnter(type, std::move(nextParams));
  }
  virtual void OnEnter() {}
  virtual void OnExit() { StateParams.reset(); }
  virtual void OnReset() { IsOnEnter = true; }
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnDrawGizmos() {}
  virtual void OnGUI() {}

  template <class S>
  void SetNextState(ParamSet nextParams = {}) {
    SetNextState(StateType<TOwner>::template Of<S>(), std::move(nextParams));
  }
  template <class S>
  void SetNextStateImmediately(ParamSet nextParams = {}) {
    SetNextStateImmediately(StateType<TOwner>::template Of<S>(), std::move(nextParams));
  }

  // Which state base the object derives from, so an owner can tell its
  // bases apart without a cast on every message; null here.
  virtual const void* BaseTag() const { return nullptr; }

  ChangeStateInfo<TOwner> GenerateChangeStateInfo() const { return {type_, StateParams}; }
  bool HasParam(int idx) const { return StateParams && idx >= 0 && idx < StateParams->Length(); }
  // The exact class this object was constructed as.
  const StateType<TOwner>& Type() const { return type_; }

 private:
  friend class FiniteStateMachine<TOwner>;
  StateType<TOwner> type_;
};

// The contract of both machines. T is the owner that builds the machine and
// drives its Update and LateUpdate every frame.
template <class TOwner>
class FiniteStateMachine {
 public:
  using State = FiniteState<TOwner>;
  using Type = StateType<TOwner>;

  explicit FiniteStateMachine(TOwner* owner) : Owner(owner) {}
  FiniteStateMachine(const FiniteStateMachine&) = delete;
  FiniteStateMachine& operator=(const FiniteStateMachine&) = delete;
  virtual ~FiniteStateMachine() = default;

  TOwner* const Owner;

  virtual void Clear() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void DrawGizmos() {}
  virtual void GUI() {}
  // Each returns the prepared state, or null when the type cannot be constructed.
  virtual State* SetNextState(Type type, ParamSet nextParams) { return nullptr; }
  virtual State* SetNextStateImmediately(Type type, ParamSet nextParams) { return nullptr; }
  virtual State* SetNextStateImmediatelyWithoutOnEnter(Type type, ParamSet nextParams) { return nullptr; }
  // The warning flag is accepted and ignored.
  virtual void SetRemoveState(State* state, bool isWarnning = false) {}
  virtual void SetRemoveState(Type type, bool isWarnning = false) {}
  virtual void SetRemoveStateImmediately(State* state) {}
  virtual State* GetCurrState(Type type) { return nullptr; }
  virtual bool IsCurrentState(Type type) const { return false; }
  virtual bool IsNextState(Type type) const { return false; }
  virtual bool IsPreState(Type type) const { return false; }
  virtual bool Rollback(bool immediately) { return false; }

  // Typed forms: the result is the requested class exactly.
  template <class S>
  S* SetNextState(ParamSet nextParams = {}) {
    return static_cast<S*>(SetNextState(Type::template Of<S>(), std::move(nextParams)));
  }
  template <class S>
  S* SetNextStateImmediately(ParamSet nextParams = {}) {
    return static_cast<S*>(SetNextStateImmediately(Type::template Of<S>(), std::move(nextParams)));
  }
  template <class S>
  S* SetNextStateImmediatelyWithoutOnEnter(ParamSet nextParams = {}) {
    return static_cast<S*>(SetNextStateImmediatelyWithoutOnEnter(Type::template Of<S>(), std::move(nextParams)));
  }
  template <class S>
  bool IsCurrentState() const {
    return IsCurrentState(Type::template Of<S>());
  }
  template <class S>
  bool IsNextState() const {
    return IsNextState(Type::template Of<S>());
  }
  template <class S>
  bool IsPreState() const {
    return IsPreState(Type::template Of<S>());
  }
  // The found state as S, or null when there is none or it is no S.
  template <class S>
  S* GetCurrState() {
    return dynamic_cast<S*>(GetCurrState(Type::template Of<S>()));
  }

 protected:
  // A new object of the type with Init done, or null (logged) when the type
  // cannot be constructed.
  std::unique_ptr<State> Construct(const Type& type) {
    if (!type.create) {
      Log::Error("State type " + type.Name() + " cannot be constructed");
      return nullptr;
    }
    std::unique_ptr<State> state = type.create();
    state->type_ = type;
    state->Init(this);
    return state;
  }
};

}  // namespace qm
