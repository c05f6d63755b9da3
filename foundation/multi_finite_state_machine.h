// The many-state machine: any number of states run side by side, the same
// class more than once if asked. Additions and removals take effect at the
// start of the next Update, removals first, or at once with the immediate
// forms. Removed states are stored and reused by exact class. Used for the
// game and UI hubs' sub-states and for each screen's popups.
//
// A state object is always in exactly one place (pending, running or stored):
// removing a state that is neither running nor pending does nothing, so no
// object is stored twice or ever runs twice at once.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/finite_state.h"

namespace qm {

template <class TOwner>
class MultiFiniteStateMachine : public FiniteStateMachine<TOwner> {
 public:
  using Base = FiniteStateMachine<TOwner>;
  using State = typename Base::State;
  using Type = typename Base::Type;
  using Base::GetCurrState;
  using Base::IsCurrentState;
  using Base::IsNextState;
  using Base::SetNextState;
  using Base::SetNextStateImmediately;
  using Base::SetNextStateImmediatelyWithoutOnEnter;

  explicit MultiFiniteStateMachine(TOwner* owner) : Base(owner) {}

  // Prepared now, entered at the next Update.
  State* SetNextState(Type type, ParamSet nextParams) override {
    State* state = Prepare(type, std::move(nextParams));
    if (state) NextStates.push_back(state);
    return state;
  }
  State* SetNextStateImmediately(Type type, ParamSet nextParams) override {
    State* state = Prepare(type, std::move(nextParams));
    if (state) AddStateImmediately(state);
    return state;
  }
  State* SetNextStateImmediatelyWithoutOnEnter(Type type, ParamSet nextParams) override {
    State* state = Prepare(type, std::move(nextParams));
    if (state) {
      state->IsOnEnter = false;
      AddStateImmediately(state);
    }
    return state;
  }

  // The oldest stored object of exactly the type, else a new one.
  State* GetState(Type type) {
    for (auto it = StoredStates.begin(); it != StoredStates.end(); ++it)
      if (type.IsExactly(**it)) {
        State* state = *it;
        StoredStates.erase(it);
        return state;
      }
    std::unique_ptr<State> made = this->Construct(type);
    if (!made) return nullptr;
    owned_.push_back(std::move(made));
    return owned_.back().get();
  }

  // A pending state is withdrawn (stored, no hook); a running one is marked
  // for removal at the next Update, once however often it is marked.
  void SetRemoveState(State* state, bool isWarnning = false) override {
    if (!state) return;
    if (Withdraw(state)) return;
    if (Contains(CurrentStates, state) && !Contains(RemoveStates, state)) RemoveStates.push_back(state);
  }
  void SetRemoveState(Type type, bool isWarnning = false) override {
    std::vector<State*> running;
    for (State* s : CurrentStates)
      if (type.IsExactly(*s)) running.push_back(s);
    for (State* s : running) SetRemoveState(s);
    WithdrawAll(type);
  }
  // Out of the running list and exited now.
  void SetRemoveStateImmediately(State* state) override {
    auto it = std::find(CurrentStates.begin(), CurrentStates.end(), state);
    if (!state || it == CurrentStates.end()) return;
    CurrentStates.erase(it);
    std::erase(RemoveStates, state);
    state->OnExit();
    StoredStates.push_back(state);
  }
  // Every running state of exactly the type, the last entered first, then
  // every pending one.
  void SetRemoveStateImmediately(Type type) {
    std::vector<State*> running;
    for (auto it = CurrentStates.rbegin(); it != CurrentStates.rend(); ++it)
      if (type.IsExactly(**it)) running.push_back(*it);
    for (State* s : running) SetRemoveStateImmediately(s);
    WithdrawAll(type);
  }

  // Removals, then additions, then OnUpdate of every running state over a
  // snapshot. Requests made by hooks meanwhile wait for the next Update.
  void Update() override {
    // Both batches are taken before any hook runs, so what exit and enter
    // hooks request lands in the emptied lists.
    NextTempStates.swap(NextStates);
    if (!RemoveStates.empty()) {
      RemoveTempStates.swap(RemoveStates);
      // A state already removed at once is no longer running: nothing to do.
      std::erase_if(RemoveTempStates, [this](State* s) {
        auto it = std::find(CurrentStates.begin(), CurrentStates.end(), s);
        if (it == CurrentStates.end()) return true;
        CurrentStates.erase(it);
        return false;
      });
      for (State* s : RemoveTempStates) s->OnExit();
      StoredStates.insert(StoredStates.end(), RemoveTempStates.begin(), RemoveTempStates.end());
      RemoveTempStates.clear();
    }
    if (!NextTempStates.empty()) {
      // Entries from entering_ on are still pending while earlier ones enter.
      for (entering_ = 0; entering_ < NextTempStates.size();) {
        State* s = NextTempStates[entering_++];
        CurrentStates.push_back(s);
        if (s->IsOnEnter) s->OnEnter();
        s->OnReset();
      }
      entering_ = 0;
    }
    NextTempStates.clear();
    ForEachRunning([](State& s) { s.OnUpdate(); });
  }
  void LateUpdate() override {
    ForEachRunning([](State& s) { s.OnLateUpdate(); });
  }
  void FixedUpdate() override {
    ForEachRunning([](State& s) { s.OnFixedUpdate(); });
  }
  void DrawGizmos() override {
    ForEachRunning([](State& s) { s.OnDrawGizmos(); });
  }
  void GUI() override {
    ForEachRunning([](State& s) { s.OnGUI(); });
  }

  // Every running state exits and is stored, then every pending one is
  // stored. The lists are emptied before any exit hook runs, so a hook that
  // edits the machine sees it already clear, and what it requests stands.
  void Clear() override {
    std::vector<State*> running;
    running.swap(CurrentStates);
    std::vector<State*> pending(NextTempStates.begin() + std::ptrdiff_t(entering_), NextTempStates.end());
    NextTempStates.resize(entering_);
    pending.insert(pending.end(), NextStates.begin(), NextStates.end());
    NextStates.clear();
    RemoveStates.clear();
    for (State* s : running) s->OnExit();
    StoredStates.insert(StoredStates.end(), running.begin(), running.end());
    StoredStates.insert(StoredStates.end(), pending.begin(), pending.end());
  }

  // The first pending state of the type or a derived one, else the first
  // running one; null when the state found is marked for removal.
  State* GetCurrState(Type type) override {
    State* found = nullptr;
    ForEachPending([&](State* s) {
      if (!found && type.Matches(*s)) found = s;
    });
    if (!found)
      for (State* s : CurrentStates)
        if (type.Matches(*s)) {
          found = s;
          break;
        }
    if (found && Contains(RemoveStates, found)) return nullptr;
    return found;
  }
  // Exact class; a state marked for removal still counts.
  bool IsCurrentState(Type type) const override {
    return std::any_of(CurrentStates.begin(), CurrentStates.end(), [&](State* s) { return type.IsExactly(*s); });
  }
  bool IsNextState(Type type) const override {
    bool found = false;
    ForEachPending([&](State* s) { found = found || type.IsExactly(*s); });
    return found;
  }

  template <class S>
  void SetRemoveState() {
    SetRemoveState(Type::template Of<S>());
  }
  template <class S>
  void SetRemoveStateImmediately() {
    SetRemoveStateImmediately(Type::template Of<S>());
  }

  std::vector<State*> CurrentStates;     // running, in the order entered
  std::vector<State*> CurrentTempStates; // the snapshot of one pass of hooks
  std::vector<State*> NextStates;        // pending, in request order
  std::vector<State*> NextTempStates;    // the batch being entered
  std::vector<State*> RemoveStates;      // marked for removal, each once
  std::vector<State*> RemoveTempStates;  // the batch being removed
  std::vector<State*> StoredStates;      // kept for reuse, oldest first

 private:
  State* Prepare(const Type& type, ParamSet nextParams) {
    State* state = GetState(type);
    if (state) state->SetParams(std::move(nextParams));
    return state;
  }
  void AddStateImmediately(State* state) {
    if (Contains(StoredStates, state) || Contains(RemoveStates, state)) return;
    CurrentStates.push_back(state);
    if (state->IsOnEnter) state->OnEnter();
    state->OnReset();
  }
  // Pending: the part of the batch being entered that has not entered yet,
  // then the requests made since, in request order.
  template <class F>
  void ForEachPending(F&& visit) const {
    for (size_t i = entering_; i < NextTempStates.size(); ++i) visit(NextTempStates[i]);
    for (State* s : NextStates) visit(s);
  }
  bool Withdraw(State* state) {
    auto it = std::find(NextStates.begin(), NextStates.end(), state);
    if (it != NextStates.end()) {
      NextStates.erase(it);
    } else {
      auto batch = std::find(NextTempStates.begin() + std::ptrdiff_t(entering_), NextTempStates.end(), state);
      if (batch == NextTempStates.end()) return false;
      NextTempStates.erase(batch);
    }
    StoredStates.push_back(state);
    return true;
  }
  // Scanning the pending states from the last requested.
  void WithdrawAll(const Type& type) {
    std::vector<State*> matches;
    ForEachPending([&](State* s) {
      if (type.IsExactly(*s)) matches.push_back(s);
    });
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) Withdraw(*it);
  }
  template <class F>
  void ForEachRunning(F&& hook) {
    // The shared snapshot list serves the outermost pass; a pass started from
    // inside a hook takes its own copy.
    if (snapshotInUse_) {
      std::vector<State*> copy = CurrentStates;
      for (State* s : copy) hook(*s);
      return;
    }
    snapshotInUse_ = true;
    CurrentTempStates.assign(CurrentStates.begin(), CurrentStates.end());
    for (State* s : CurrentTempStates) hook(*s);
    CurrentTempStates.clear();
    snapshotInUse_ = false;
  }
  static bool Contains(const std::vector<State*>& list, State* state) {
    return std::find(list.begin(), list.end(), state) != list.end();
  }

  std::vector<std::unique_ptr<State>> owned_;  // every object this machine made
  size_t entering_ = 0;
  bool snapshotInUse_ = false;
};

}  // namespace qm
