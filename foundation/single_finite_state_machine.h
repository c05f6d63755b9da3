// The one-state machine: exactly one current state; a request takes effect at
// the next Update, or at once with the immediate forms. Left states are
// stored and reused by the next request of the same exact class. With
// rollback on, every state left is recorded on a return stack so Rollback
// can go back to it with the parameters it had. Used by the game-state hub,
// the UI hub and the opponent castle's AI.
#pragma once

#include <memory>
#include <vector>

#include "foundation/finite_state.h"

namespace qm {

template <class TOwner>
class SingleFiniteStateMachine : public FiniteStateMachine<TOwner> {
 public:
  using Base = FiniteStateMachine<TOwner>;
  using State = typename Base::State;
  using Type = typename Base::Type;
  using Base::IsCurrentState;
  using Base::IsNextState;
  using Base::IsPreState;
  using Base::SetNextState;
  using Base::SetNextStateImmediately;
  using Base::SetNextStateImmediatelyWithoutOnEnter;

  SingleFiniteStateMachine(TOwner* owner, bool rollback) : Base(owner), UsedRollback(rollback) {}

  State* SetNextState(Type type, ParamSet nextParams) override {
    IsRunRollback = false;
    return Prepare(type, std::move(nextParams));
  }
  State* SetNextStateImmediately(Type type, ParamSet nextParams) override {
    IsRunRollback = false;
    State* state = Prepare(type, std::move(nextParams));
    ChangeState();
    return state;
  }
  // Entered without OnEnter; its OnReset still runs and re-arms IsOnEnter.
  State* SetNextStateImmediatelyWithoutOnEnter(Type type, ParamSet nextParams) override {
    IsRunRollback = false;
    State* state = Prepare(type, std::move(nextParams));
    if (NextState) NextState->IsOnEnter = false;
    ChangeState();
    return state;
  }

  // Applies a pending change, then runs the current state's OnUpdate.
  void Update() override {
    dropped_.clear();
    ChangeState();
    if (CurrentState) CurrentState->OnUpdate();
  }
  // These never apply a pending change.
  void LateUpdate() override {
    if (CurrentState) CurrentState->OnLateUpdate();
  }
  void FixedUpdate() override {
    if (CurrentState) CurrentState->OnFixedUpdate();
  }
  void DrawGizmos() override {
    if (CurrentState) CurrentState->OnDrawGizmos();
  }
  void GUI() override {
    if (CurrentState) CurrentState->OnGUI();
  }

  // Exits and forgets the current state and forgets the pending one; the
  // return stack and the stored states stay.
  void Clear() override {
    if (CurrentState) {
      std::unique_ptr<State> leaving = std::move(CurrentState);
      leaving->OnExit();
      // Forgotten, but freed only at the next Update: Clear may be called
      // from inside this state's own hook.
      dropped_.push_back(std::move(leaving));
    }
    if (NextState) dropped_.push_back(std::move(NextState));
  }

  // Same class or derived.
  bool IsCurrentState(Type type) const override { return CurrentState && type.Matches(*CurrentState); }
  bool IsNextState(Type type) const override { return NextState && type.Matches(*NextState); }
  // The exact class recorded on top of the return stack.
  bool IsPreState(Type type) const override { return !StateInfoStack.empty() && StateInfoStack.back().Type == type; }
  Type GetNextState() const { return NextState ? NextState->Type() : Type{}; }
  Type GetPrevState() const { return StateInfoStack.empty() ? Type{} : StateInfoStack.back().Type; }

  // Requests the state on top of the return stack with its recorded
  // parameters; the state it leaves is not recorded. False on an empty stack.
  bool Rollback(bool immediately) override {
    if (StateInfoStack.empty()) return false;
    ChangeStateInfo<TOwner> info = std::move(StateInfoStack.back());
    StateInfoStack.pop_back();
    if (!info.Type) return false;
    IsRunRollback = true;
    Prepare(info.Type, std::move(info.StateParams));
    if (immediately) ChangeState();
    return true;
  }

  State* CurrentStatePtr() const { return CurrentState.get(); }
  State* NextStatePtr() const { return NextState.get(); }
  const std::vector<std::unique_ptr<State>>& Stored() const { return StoredStates; }
  const std::vector<ChangeStateInfo<TOwner>>& ReturnStack() const { return StateInfoStack; }

  // Newest on top (the back).
  std::vector<ChangeStateInfo<TOwner>> StateInfoStack;
  bool IsRunRollback = false;
  const bool UsedRollback;

 private:
  // The oldest stored object of exactly the type, else the pending one when
  // it is of the type, else a new one; it becomes the pending state (any
  // other pending state is dropped) and takes the parameters.
  State* Prepare(const Type& type, ParamSet nextParams) {
    std::unique_ptr<State> state;
    for (auto it = StoredStates.begin(); it != StoredStates.end(); ++it)
      if (type.IsExactly(**it)) {
        state = std::move(*it);
        StoredStates.erase(it);
        break;
      }
    if (!state && NextState && type.IsExactly(*NextState)) state = std::move(NextState);
    if (!state) state = this->Construct(type);
    if (!state) return nullptr;
    if (NextState) dropped_.push_back(std::move(NextState));
    NextState = std::move(state);
    State* prepared = NextState.get();
    prepared->SetParams(std::move(nextParams));
    return prepared;
  }

  void ChangeState() {
    if (!NextState) return;
    if (CurrentState) {
      if (UsedRollback && !IsRunRollback) StateInfoStack.push_back(CurrentState->GenerateChangeStateInfo());
      // Nothing is current while the state exits, so a request made by its
      // exit hook cannot store or exit it a second time.
      std::unique_ptr<State> leaving = std::move(CurrentState);
      leaving->OnExit();
      StoredStates.push_back(std::move(leaving));
      // An immediate request from the exit hook has already changed state.
      if (CurrentState || !NextState) return;
    }
    PrintLogChangeState(*NextState);
    CurrentState = std::move(NextState);
    State* entered = CurrentState.get();
    if (entered->IsOnEnter) entered->OnEnter();
    // Read again: an immediate change inside OnEnter leaves a newer state current.
    if (CurrentState) CurrentState->OnReset();
    IsRunRollback = false;
  }

  void PrintLogChangeState(State&) {}

  std::unique_ptr<State> CurrentState;
  std::unique_ptr<State> NextState;
  std::vector<std::unique_ptr<State>> StoredStates;  // oldest first
  std::vector<std::unique_ptr<State>> dropped_;      // replaced or cleared; freed at the next Update
};

}  // namespace qm
