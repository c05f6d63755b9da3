// The one-state machine: deferred and immediate requests, reuse by exact
// class, the return stack and requests made from inside hooks.
#include "foundation/single_finite_state_machine.h"

#include <gtest/gtest.h>

#include "tests/foundation/state_test_fixture.h"

namespace qm::testing {
namespace {

using Strings = std::vector<std::string>;

// Drives machines through requests and updates and compares the exact order in which state hooks
// ran. A request picks or makes a state object and gives it its parameters; Update, or an
// immediate request, then does the exit, enter and reset. Init numbers the objects from one
// counter in the shared owner, so B2 is the second object made of any class, and a number seen
// again proves reuse. Take empties the log, which cuts set-up steps out of the next comparison.
class SingleMachineTest : public ::testing::Test {
 protected:
  LogOwner owner;
  SingleFiniteStateMachine<LogOwner> fsm{&owner, false};
  // The flag turns on the return stack; with false, Rollback has nothing to go back to and returns
  // false.
  SingleFiniteStateMachine<LogOwner> rollbackFsm{&owner, true};

  std::string Current(SingleFiniteStateMachine<LogOwner>& m) {
    auto* s = dynamic_cast<LoggedState*>(m.CurrentStatePtr());
    // A null current state also ends up here, since dynamic_cast of a null pointer gives null.
    return s ? s->Id() : "none";
  }
};

// Init and the parameters come at request time, before the state is current. Update then enters
// the state and goes on to its first OnUpdate in the same call.
TEST_F(SingleMachineTest, DeferredRequestEntersAtUpdateAndUpdatesInTheSameCall) {
  fsm.SetNextState<StateA>(IntParam(7));
  EXPECT_EQ(owner.Take(), (Strings{"A1.init", "A1.params"}));
  EXPECT_FALSE(fsm.IsCurrentState<StateA>());
  EXPECT_TRUE(fsm.IsNextState<StateA>());
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"A1.enter", "A1.reset", "A1.update"}));
  fsm.LateUpdate();
  EXPECT_EQ(owner.Take(), (Strings{"A1.late"}));
}

TEST_F(SingleMachineTest, ImmediateRequestGetsItsFirstUpdateWithTheNextUpdate) {
  fsm.SetNextState<StateA>();
  fsm.Update();
  owner.Take();
  // The whole change happens inside this call, but OnUpdate is left to the next Update, so
  // B2.update is missing from the first log.
  fsm.SetNextStateImmediately<StateB>();
  EXPECT_EQ(owner.Take(), (Strings{"B2.init", "B2.params", "A1.exit", "B2.enter", "B2.reset"}));
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"B2.update"}));
}

// The running object cannot also be the next one. With A1 running and nothing stored, the first
// request makes A2; leaving A1 stores it, so the next request takes A1, and the one after that
// takes A2. Two objects are enough for any number of repeats.
TEST_F(SingleMachineTest, RequestingTheRunningTypeAlternatesBetweenTwoObjects) {
  fsm.SetNextState<StateA>();
  fsm.Update();
  Strings current;
  for (int i = 0; i < 3; ++i) {
    fsm.SetNextState<StateA>();
    fsm.Update();
    current.push_back(Current(fsm));
  }
  EXPECT_EQ(current, (Strings{"A2", "A1", "A2"}));
  EXPECT_EQ(owner.made, 2);
}

TEST_F(SingleMachineTest, OfTwoDeferredRequestsOfDifferentTypesOnlyTheSecondEnters) {
  fsm.SetNextState<StateA>();
  fsm.SetNextState<StateB>();
  fsm.Update();
  // A1 was initialised but never entered, so it has no exit line, and B is numbered 2 because A1
  // had already raised the counter.
  EXPECT_EQ(owner.Take(), (Strings{"A1.init", "A1.params", "B2.init", "B2.params", "B2.enter", "B2.reset", "B2.update"}));
  EXPECT_TRUE(fsm.Stored().empty()) << "the dropped request is not stored";
}

// The second request finds the pending A1 and reuses it, replacing its parameters, so only one
// object is made.
TEST_F(SingleMachineTest, TwoDeferredRequestsOfOneTypeEnterOneObjectWithTheSecondParameters) {
  fsm.SetNextState<StateA>(IntParam(1));
  auto* second = fsm.SetNextState<StateA>(IntParam(2));
  fsm.Update();
  EXPECT_EQ(Current(fsm), "A1");
  EXPECT_EQ(Cast<int>(second->StateParams)->item1, 2);
  EXPECT_EQ(owner.made, 1);
}

TEST_F(SingleMachineTest, AStoredObjectIsPreferredToThePendingOneOfTheSameType) {
  fsm.SetNextState<StateA>();
  fsm.Update();  // A1 current
  fsm.SetNextState<StateB>();
  fsm.Update();  // A1 stored, B2 current
  // C3 enters at once and B2 joins A1 in the store, so both of the requests that follow find a
  // stored object.
  fsm.SetNextStateImmediately<StateC>();
  fsm.SetNextState<StateB>();  // B2 stored -> taken
  EXPECT_EQ(dynamic_cast<LoggedState*>(fsm.NextStatePtr())->Id(), "B2");
  fsm.SetNextState<StateA>();  // A1 stored -> taken, pending B2 dropped
  fsm.Update();
  EXPECT_EQ(Current(fsm), "A1");
}

TEST_F(SingleMachineTest, StoredStatesKeepTheOrderTheyWereLeftAndTheOldestIsReusedFirst) {
  fsm.SetNextState<StateA>();
  fsm.Update();  // A1
  fsm.SetNextState<StateB>();
  fsm.Update();  // B2; stored A1
  fsm.SetNextState<StateA>();
  fsm.Update();  // A1; stored B2
  // A1 is running and only B2 is stored, so this request has to make A3; A1 is stored behind B2
  // when A3 enters.
  fsm.SetNextState<StateA>();
  fsm.Update();  // A3; stored B2 A1
  fsm.SetNextState<StateC>();
  fsm.Update();  // C4; stored B2 A1 A3
  Strings stored;
  for (auto& s : fsm.Stored()) stored.push_back(dynamic_cast<LoggedState&>(*s).Id());
  EXPECT_EQ(stored, (Strings{"B2", "A1", "A3"}));
  fsm.SetNextState<StateA>();
  fsm.Update();
  EXPECT_EQ(Current(fsm), "A1");
}

TEST_F(SingleMachineTest, ALeftStateKeepsItsFieldsButNotItsParametersAndInitRunsOnce) {
  auto* a = fsm.SetNextState<StateA>(IntParam(5));
  fsm.Update();
  EXPECT_TRUE(a->HasParam(0));
  EXPECT_FALSE(a->HasParam(1));
  fsm.SetNextState<StateB>();
  fsm.Update();
  // Leaving a state drops its parameters, while ordinary fields such as visits stay with the
  // object.
  EXPECT_EQ(a->StateParams, nullptr);
  EXPECT_EQ(a->visits, 1);
  auto* again = fsm.SetNextState<StateA>();
  fsm.Update();
  EXPECT_EQ(again, a);
  EXPECT_EQ(a->visits, 2);
  EXPECT_FALSE(a->HasParam(0)) << "requested without parameters";
  // The log was never taken in this test, so it covers the whole run: one init for A1 and one for
  // B2, and none for the second visit to A1.
  int inits = 0;
  for (auto& line : owner.log) inits += line.ends_with(".init");
  EXPECT_EQ(inits, 2);
}

TEST_F(SingleMachineTest, EntryWithoutOnEnterSkipsItOnceAndReArmsIt) {
  fsm.SetNextStateImmediatelyWithoutOnEnter<StateA>();
  EXPECT_EQ(owner.Take(), (Strings{"A1.init", "A1.params", "A1.reset"}));
  fsm.SetNextStateImmediately<StateB>();
  owner.Take();
  // Skipping OnEnter holds for one entry only: the same A1 now runs it, and runs no second init.
  fsm.SetNextStateImmediately<StateA>();
  EXPECT_EQ(owner.Take(), (Strings{"A1.params", "B2.exit", "A1.enter", "A1.reset"}));
}

TEST_F(SingleMachineTest, CurrentAndNextTestsAcceptDerivedClassesAndGetNextStateIsExact) {
  fsm.SetNextState<StateA2>();
  EXPECT_TRUE(fsm.IsNextState<StateA>());
  EXPECT_TRUE(fsm.GetNextState() == TypeOf<StateA2>());
  EXPECT_FALSE(fsm.GetNextState() == TypeOf<StateA>());
  fsm.Update();
  EXPECT_TRUE(fsm.IsCurrentState<StateA>());
  EXPECT_TRUE(fsm.IsCurrentState<StateA2>());
  EXPECT_FALSE(fsm.IsCurrentState<StateB>());
  // Once the pending state has entered, the next type is empty and tests as false.
  EXPECT_FALSE(fsm.GetNextState());
}

// Entering C leaves A1 and B2 on the stack. The deferred rollback takes B2 off and enters it at
// Update with its parameter 2, leaving A1; the immediate one then enters A1 without an Update. A
// rollback on the empty stack returns false and keeps the current state.
TEST_F(SingleMachineTest, RollbackReturnsToThePreviousStateWithItsParameters) {
  rollbackFsm.SetNextState<StateA>(IntParam(1));
  rollbackFsm.Update();
  auto* b = rollbackFsm.SetNextState<StateB>(IntParam(2));
  rollbackFsm.Update();
  rollbackFsm.SetNextState<StateC>(IntParam(3));
  rollbackFsm.Update();
  ASSERT_EQ(rollbackFsm.ReturnStack().size(), 2u);
  EXPECT_TRUE(rollbackFsm.IsPreState<StateB>());
  EXPECT_FALSE(rollbackFsm.IsPreState<LoggedState>()) << "exact class only";

  EXPECT_TRUE(rollbackFsm.Rollback(false));
  rollbackFsm.Update();
  EXPECT_EQ(Current(rollbackFsm), "B2");
  EXPECT_EQ(Cast<int>(b->StateParams)->item1, 2);
  ASSERT_EQ(rollbackFsm.ReturnStack().size(), 1u) << "the state left by the rollback is not recorded";
  EXPECT_TRUE(rollbackFsm.GetPrevState() == TypeOf<StateA>());

  EXPECT_TRUE(rollbackFsm.Rollback(true));
  EXPECT_EQ(Current(rollbackFsm), "A1");
  EXPECT_FALSE(rollbackFsm.Rollback(true)) << "empty stack";
  EXPECT_EQ(Current(rollbackFsm), "A1");
}

TEST_F(SingleMachineTest, WithoutRollbackNothingIsRecorded) {
  fsm.SetNextState<StateA>();
  fsm.Update();
  fsm.SetNextState<StateB>();
  fsm.Update();
  EXPECT_TRUE(fsm.ReturnStack().empty());
  EXPECT_FALSE(fsm.Rollback(false));
}

TEST_F(SingleMachineTest, ARequestBetweenADeferredRollbackAndUpdateReplacesIt) {
  rollbackFsm.SetNextState<StateA>();
  rollbackFsm.Update();
  rollbackFsm.SetNextState<StateB>();
  rollbackFsm.Update();
  // The rollback takes A's record off the stack at once, although the change itself waits for
  // Update. The request for C replaces that pending change, and leaving B then records B.
  EXPECT_TRUE(rollbackFsm.Rollback(false));
  rollbackFsm.SetNextState<StateC>();
  rollbackFsm.Update();
  EXPECT_EQ(Current(rollbackFsm), "C3");
  ASSERT_EQ(rollbackFsm.ReturnStack().size(), 1u) << "B was recorded again, A's record is lost";
  EXPECT_TRUE(rollbackFsm.IsPreState<StateB>());
}

TEST_F(SingleMachineTest, ClearExitsTheCurrentStateAndTheNextEntryExitsNothing) {
  fsm.SetNextState<StateA>();
  fsm.Update();
  fsm.SetNextState<StateB>();
  owner.Take();
  // Clear also drops the pending B2, which never entered and therefore gets no exit line.
  fsm.Clear();
  EXPECT_EQ(owner.Take(), (Strings{"A1.exit"}));
  fsm.SetNextState<StateC>();
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"C3.init", "C3.params", "C3.enter", "C3.reset", "C3.update"}));
}

TEST_F(SingleMachineTest, ClearFromInsideTheCurrentStatesOwnHookIsSafe) {
  fsm.SetNextState<StateA>();
  fsm.Update();
  owner.Take();
  owner.hookAt = "A1.update";
  // The fixture moves the hook out of the owner before running it, so it fires once and cannot
  // call itself again.
  owner.hook = [&] { fsm.Clear(); };
  // The object has to outlive its own OnUpdate, because the hook that clears the machine returns
  // into it. The second Update finds no current state and logs nothing.
  fsm.Update();  // A1 is forgotten while its OnUpdate runs
  EXPECT_EQ(fsm.CurrentStatePtr(), nullptr);
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"A1.update", "A1.exit"}));
}

// A1.enter is logged before the hook runs. The nested change then goes from B2.init to the first
// B2.reset, and the outer change resumes after OnEnter with the reset and update of whatever is
// current, which is now B2.
TEST_F(SingleMachineTest, AnImmediateRequestInsideOnEnterRunsANestedChange) {
  owner.hookAt = "A1.enter";
  owner.hook = [&] { fsm.SetNextStateImmediately<StateB>(); };
  fsm.SetNextState<StateA>();
  fsm.Update();
  EXPECT_EQ(owner.Take(), (Strings{"A1.init", "A1.params", "A1.enter", "B2.init", "B2.params", "A1.exit", "B2.enter",
                                   "B2.reset", "B2.reset", "B2.update"}))
      << "the outer reset runs on the newer current state";
  EXPECT_EQ(Current(fsm), "B2");
}

TEST_F(SingleMachineTest, DeferredRequestsFromHooksWaitForTheNextUpdate) {
  owner.hookAt = "A1.enter";
  owner.hook = [&] { fsm.SetNextState<StateB>(); };
  fsm.SetNextState<StateA>();
  fsm.Update();
  EXPECT_EQ(Current(fsm), "A1");
  fsm.Update();
  EXPECT_EQ(Current(fsm), "B2");
}

// The change from A1 to B2 is interrupted while A1 exits. C3 ends up current, A1 is exited and
// stored once although two changes were leaving it, and B2 is not in the store.
TEST_F(SingleMachineTest, AnImmediateRequestFromAnExitHookLeavesEachObjectInOnePlace) {
  fsm.SetNextState<StateA>();
  fsm.Update();
  owner.hookAt = "A1.exit";
  owner.hook = [&] { fsm.SetNextStateImmediately<StateC>(); };
  fsm.SetNextState<StateB>();
  fsm.Update();
  EXPECT_EQ(Current(fsm), "C3");
  ASSERT_EQ(fsm.Stored().size(), 1u) << "A1 is stored once";
  EXPECT_EQ(dynamic_cast<LoggedState&>(*fsm.Stored()[0]).Id(), "A1");
  int exits = 0;
  for (auto& line : owner.log) exits += line == "A1.exit";
  EXPECT_EQ(exits, 1);
}

TEST_F(SingleMachineTest, UpdateWithNothingToDoDoesNothing) {
  fsm.Update();
  fsm.LateUpdate();
  EXPECT_TRUE(owner.log.empty());
  EXPECT_EQ(fsm.CurrentStatePtr(), nullptr);
}

// An abstract base can be tested for but not requested.
TEST_F(SingleMachineTest, AnAbstractTypeCannotBeRequested) {
  // LoggedState has a pure virtual Letter, so no object can be made; the request returns null and
  // leaves nothing pending.
  EXPECT_EQ(fsm.SetNextState(TypeOf<LoggedState>(), nullptr), nullptr);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentStatePtr(), nullptr);
}

}  // namespace
}  // namespace qm::testing
