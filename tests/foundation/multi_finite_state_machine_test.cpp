// The many-state machine: parallel states, removals before additions, reuse
// by exact class, and the guarantee that no object is stored twice.
#include "foundation/multi_finite_state_machine.h"

#include <gtest/gtest.h>

#include "tests/foundation/state_test_fixture.h"

namespace qm::testing {
namespace {

using Strings = std::vector<std::string>;

class MultiMachineTest : public ::testing::Test {
 protected:
  // The machine keeps the owner's address and the states log through it, so the owner is declared
  // first and outlives the machine.
  LogOwner owner;
  MultiFiniteStateMachine<LogOwner> fsm{&owner};

  // An id is a letter for the class, with D for StateA2, and a number that counts objects in order
  // of creation across all classes. A reused object keeps its id, so these lists show which object
  // went where. States must derive from LoggedState, or the cast gives null.
  Strings Ids(const std::vector<FiniteState<LogOwner>*>& list) {
    Strings ids;
    for (auto* s : list) ids.push_back(dynamic_cast<LoggedState*>(s)->Id());
    return ids;
  }
};

TEST_F(MultiMachineTest, TwoRequestsOfOneTypeRunTwoObjects) {
  fsm.SetNextState<StateA>();
  fsm.SetNextState<StateA>();
  EXPECT_TRUE(fsm.IsNextState<StateA>());
  EXPECT_FALSE(fsm.IsCurrentState<StateA>());
  fsm.Update();
  EXPECT_EQ(Ids(fsm.CurrentStates), (Strings{"A1", "A2"}));
  EXPECT_TRUE(fsm.IsCurrentState<StateA>());
  // The init and params hooks run at the request, enter and reset at the next Update. Both states
  // have entered before either gets its first update.
  EXPECT_EQ(owner.Take(), (Strings{"A1.init", "A1.params", "A2.init", "A2.params", "A1.enter", "A1.reset", "A2.enter",
                                   "A2.reset", "A1.update", "A2.update"}));
}

TEST_F(MultiMachineTest, MarkingTwiceExitsOnce) {
  auto* a = fsm.SetNextState<StateA>();
  fsm.Update();
  owner.Take();
  fsm.SetRemoveState(a);
  fsm.SetRemoveState(a);
  EXPECT_TRUE(fsm.IsCurrentState<StateA>()) << "a marked state runs until the next Update";
  // Removal comes before the update pass, so the log shows the exit but no last A1.update.
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"A1.exit"}));
  EXPECT_EQ(Ids(fsm.StoredStates), (Strings{"A1"}));
}

TEST_F(MultiMachineTest, RemovingAPendingStateWithdrawsItWithoutHooks) {
  auto* a = fsm.SetNextState<StateA>();
  owner.Take();
  // The state has not entered yet, so there is nothing to exit: it goes straight to the store, and
  // the next request for its class takes it from there.
  fsm.SetRemoveState(a);
  fsm.Update();
  EXPECT_TRUE(owner.Take().empty());
  EXPECT_EQ(Ids(fsm.StoredStates), (Strings{"A1"}));
  EXPECT_EQ(fsm.SetNextState<StateA>(), a) << "the withdrawn object is reused";
}

TEST_F(MultiMachineTest, RemovalsComeBeforeAdditionsInOneUpdate) {
  auto* a = fsm.SetNextState<StateA>();
  fsm.Update();
  owner.Take();
  fsm.SetNextState<StateB>();
  fsm.SetRemoveState(a);
  fsm.Update();
  // B was requested first and its init and params hooks ran then, yet A exits before B enters.
  EXPECT_EQ(owner.Take(), (Strings{"B2.init", "B2.params", "A1.exit", "B2.enter", "B2.reset", "B2.update"}));
}

TEST_F(MultiMachineTest, GetCurrStatePrefersPendingAndAnswersNullForAMarkedState) {
  auto* running = fsm.SetNextState<StateA>();
  fsm.Update();
  // StateA2 derives from StateA. GetCurrState accepts a derived state, whereas IsCurrentState
  // compares the exact class.
  auto* pending = fsm.SetNextState<StateA2>();
  EXPECT_EQ(fsm.GetCurrState<StateA>(), pending) << "a pending derived state comes first";
  fsm.Update();
  // Both are running now and the search goes in order of entry, so the older A1 is found before
  // the derived state.
  EXPECT_EQ(fsm.GetCurrState<StateA>(), running);
  fsm.SetRemoveState(running);
  EXPECT_EQ(fsm.GetCurrState<StateA>(), nullptr) << "the first found is marked, and the search stops";
  EXPECT_EQ(fsm.GetCurrState<StateA2>(), pending);
  EXPECT_EQ(fsm.GetCurrState<StateB>(), nullptr);
}

TEST_F(MultiMachineTest, IsCurrentStateIsAnExactClassTest) {
  fsm.SetNextState<StateA2>();
  fsm.Update();
  EXPECT_TRUE(fsm.IsCurrentState<StateA2>());
  EXPECT_FALSE(fsm.IsCurrentState<StateA>());
}

TEST_F(MultiMachineTest, ImmediateRemovalByTypeTakesTheLaterEnteredFirst) {
  fsm.SetNextState<StateA>();
  fsm.SetNextState<StateB>();
  fsm.SetNextState<StateA>();
  fsm.Update();
  fsm.SetNextState<StateA>();  // pending: withdrawn too
  owner.Take();
  // Running states are taken from the back, A3 before A1. The pending A4 follows and is stored
  // without an exit, having never entered.
  fsm.SetRemoveStateImmediately<StateA>();
  EXPECT_EQ(owner.Take(), (Strings{"A3.exit", "A1.exit"}));
  EXPECT_EQ(Ids(fsm.CurrentStates), (Strings{"B2"}));
  EXPECT_TRUE(fsm.NextStates.empty());
  EXPECT_EQ(Ids(fsm.StoredStates), (Strings{"A3", "A1", "A4"}));
}

TEST_F(MultiMachineTest, DeferredRemovalByTypeMarksRunningAndWithdrawsPending) {
  fsm.SetNextState<StateA>();
  fsm.SetNextState<StateA2>();
  fsm.Update();
  fsm.SetNextState<StateA>();
  owner.Take();
  // A1 runs and is only marked, while the pending A3 is withdrawn on the spot. D2 is of the
  // derived class, so it stays and gets its update.
  fsm.SetRemoveState<StateA>();
  EXPECT_EQ(Ids(fsm.RemoveStates), (Strings{"A1"})) << "exact class: the derived state stays";
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"A1.exit", "D2.update"}));
}

TEST_F(MultiMachineTest, ClearStoresEverythingAndTheNextRequestReusesTheOldest) {
  fsm.SetNextState<StateA>();
  fsm.SetNextState<StateB>();
  fsm.Update();
  auto* a = fsm.CurrentStates[0];
  fsm.SetRemoveState(a);
  fsm.SetNextState<StateA>();
  owner.Take();
  // Running states exit from front to back, then the pending A3 is stored without hooks. The mark
  // on A1 must not cause a second exit. The store ends as A1, B2, A3, and a request takes the
  // first match, A1.
  fsm.Clear();
  EXPECT_EQ(owner.Take(), (Strings{"A1.exit", "B2.exit"})) << "a marked state is still running";
  EXPECT_TRUE(fsm.CurrentStates.empty());
  EXPECT_TRUE(fsm.NextStates.empty());
  EXPECT_TRUE(fsm.RemoveStates.empty());
  EXPECT_EQ(Ids(fsm.StoredStates), (Strings{"A1", "B2", "A3"}));
  EXPECT_EQ(fsm.SetNextState<StateA>(), a);
}

TEST_F(MultiMachineTest, ClearWhileAnExitHookEditsTheMachineIsDefined) {
  fsm.SetNextState<StateA>();
  fsm.SetNextState<StateB>();
  fsm.Update();
  owner.Take();
  owner.hookAt = "A1.exit";
  // A1 is not yet stored while its exit hook runs, so the removal here is given null and must do
  // nothing, and the request for StateA has to make a new object, A4, instead of handing out A1.
  owner.hook = [&] {
    fsm.SetRemoveStateImmediately(fsm.StoredStates.empty() ? nullptr : fsm.StoredStates[0]);
    fsm.SetNextStateImmediately<StateC>();
    fsm.SetNextState<StateA>();
  };
  fsm.Clear();
  EXPECT_EQ(owner.Take(), (Strings{"A1.exit", "C3.init", "C3.params", "C3.enter", "C3.reset", "A4.init", "A4.params",
                                   "B2.exit"}));
  // Clear ends the states that were there when it was called. C3 and A4 came during the call, so
  // they stay where the hook put them, and B2 still exits in its turn.
  EXPECT_EQ(Ids(fsm.CurrentStates), (Strings{"C3"})) << "what the hook asked for stands";
  EXPECT_EQ(Ids(fsm.NextStates), (Strings{"A4"}));
  EXPECT_EQ(Ids(fsm.StoredStates), (Strings{"A1", "B2"}));
}

// Without the guard, a state removed while stored was exited and stored a
// second time, and two later requests handed out the same object.
TEST_F(MultiMachineTest, RemovingAStateThatIsNotRunningDoesNothing) {
  auto* a = fsm.SetNextState<StateA>();
  fsm.Update();
  fsm.SetRemoveStateImmediately(a);
  owner.Take();
  fsm.SetRemoveState(a);
  fsm.SetRemoveStateImmediately(a);
  fsm.Update();
  EXPECT_EQ(owner.Take(), Strings{});
  EXPECT_EQ(Ids(fsm.StoredStates), (Strings{"A1"}));
  auto* first = fsm.SetNextState<StateA>();
  // The store held A1 alone, which the first request takes, so the second must create a new
  // object. Had A1 been stored twice, both requests would share it.
  auto* second = fsm.SetNextState<StateA>();
  EXPECT_NE(first, second);
}

TEST_F(MultiMachineTest, AStateRemovedAtOnceAfterBeingMarkedExitsOnce) {
  auto* a = fsm.SetNextState<StateA>();
  fsm.Update();
  owner.Take();
  fsm.SetRemoveState(a);
  // Immediate removal must also drop the earlier mark, or the following Update would exit A1
  // again.
  fsm.SetRemoveStateImmediately(a);
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"A1.exit"}));
  EXPECT_EQ(Ids(fsm.StoredStates), (Strings{"A1"}));
}

TEST_F(MultiMachineTest, WhereHookRequestsLandDuringAnUpdate) {
  auto* a = fsm.SetNextState<StateA>();
  auto* b = fsm.SetNextState<StateB>();
  fsm.Update();
  // During the update pass: C is added at once (first update next time), B
  // is removed at once (still updated in this pass, being in the snapshot).
  owner.hookAt = "A1.update";
  owner.hook = [&] {
    fsm.SetNextStateImmediately<StateC>();
    fsm.SetRemoveStateImmediately(b);
  };
  owner.Take();
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"A1.update", "C3.init", "C3.params", "C3.enter", "C3.reset", "B2.exit", "B2.update"}));
  // During the removal step: a deferred request waits for the next Update.
  fsm.SetRemoveState(a);
  owner.hookAt = "A1.exit";
  owner.hook = [&] { fsm.SetNextState<StateB>(); };
  fsm.Update();
  // B2 was stored by the hook in the previous pass and is reused here, so it gets params but no
  // init. Its entry waits, which leaves C3 as the only state updated.
  EXPECT_EQ(owner.Take(), (Strings{"A1.exit", "B2.params", "C3.update"}));
  fsm.Update();
  // B2 enters at the end of the running list, so C3, which was already there, is updated first.
  EXPECT_EQ(owner.Take(), (Strings{"B2.enter", "B2.reset", "C3.update", "B2.update"}));
}

TEST_F(MultiMachineTest, EntryWithoutOnEnterSkipsItOnce) {
  fsm.SetNextStateImmediatelyWithoutOnEnter<StateA>();
  EXPECT_EQ(owner.Take(), (Strings{"A1.init", "A1.params", "A1.reset"}));
  // The flag is back to true after the skipped hook, so a later entry of this same object runs its
  // enter hook again.
  EXPECT_TRUE(fsm.CurrentStates[0]->IsOnEnter);
}

TEST_F(MultiMachineTest, LateUpdateRunsEveryStateWithoutApplyingChanges) {
  fsm.SetNextState<StateA>();
  fsm.Update();
  fsm.SetNextState<StateB>();
  owner.Take();
  // B is still pending and stays so: LateUpdate neither enters it nor runs its late hook.
  fsm.LateUpdate();
  EXPECT_EQ(owner.Take(), (Strings{"A1.late"}));
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

TEST_F(MultiMachineTest, AStateOfTheBatchRemovedBeforeItsTurnIsWithdrawn) {
  fsm.SetNextState<StateA>();
  auto* b = fsm.SetNextState<StateB>();
  owner.Take();
  owner.hookAt = "A1.enter";
  owner.hook = [&] {
    EXPECT_TRUE(fsm.IsNextState<StateB>()) << "still pending while A enters";
    // States of a batch leave the pending list one by one, each at its own turn. B is still
    // pending here, so this withdraws it without hooks and the Update must not enter it
    // afterwards.
    fsm.SetRemoveState(b);
  };
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"A1.enter", "A1.reset", "A1.update"}));
  EXPECT_EQ(Ids(fsm.StoredStates), (Strings{"B2"}));
}

}  // namespace
}  // namespace qm::testing
