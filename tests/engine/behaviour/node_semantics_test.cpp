// How each composite and decorator combines scripted child results over ticks.
#include <gtest/gtest.h>

#include "tests/engine/behaviour/test_tasks.h"

namespace qm::test {
namespace {

using N = NodeDef;

// A case passes only if both strings match exactly. The length of `statuses` also sets how many
// ticks are run, so "RRS" means three ticks, while `log` covers the hooks of those ticks together
// with no mark between them.
struct NodeCase {
  const char* name;
  NodeDef root;
  // The graph's status after each tick: R running, S success, F failure.
  std::string statuses;
  // Hooks in order: a+ execute, a- stop, c( enable, c? check, c) disable.
  std::string log;
};

// Resting gets a letter of its own, so a graph that is not running shows up as a mismatch in the
// status string. The return after the switch covers a value outside the four listed.
char Letter(NodeStatus s) {
  switch (s) {
    case NodeStatus::Running: return 'R';
    case NodeStatus::Success: return 'S';
    case NodeStatus::Failure: return 'F';
    case NodeStatus::Resting: return '-';
  }
  return '?';
}

std::vector<NodeCase> Cases() {
  std::vector<NodeCase> cases;
  auto add = [&](const char* name, NodeDef root, std::string statuses, std::string log) {
    cases.push_back(NodeCase{name, std::move(root), std::move(statuses), std::move(log)});
  };
  add("sequence of instant successes ends in one tick",
      N::Sequence({Act("a", "S"), Act("b", "S")}), "S", "a+ a- b+ b-");
  // The single c? over three ticks is the point here: the condition is checked on the first tick
  // only, yet it stays enabled until the sequence itself ends, hence c) after a-.
  add("sequence resumes at the running child without re-checking earlier ones",
      N::Sequence({Cond("c", "T"), Act("a", "RRS")}), "RRS", "c( c? a+ a- c)");
  // No b hook appears in the log, so a child after the failing one is not even started.
  add("sequence stops at the first failure",
      N::Sequence({Act("a", "S"), Cond("c", "F"), Act("b", "S")}), "F", "a+ a- c( c? c)");
  add("selector stops at the first success",
      N::Selector({Cond("c", "F"), Act("a", "RS"), Act("b", "S")}), "RS", "c( c? a+ a- c)");
  add("selector fails when every child fails",
      N::Selector({Act("a", "F"), Cond("c", "F")}), "F", "a+ a- c( c? c)");
  // Here a finishes on tick two and b on tick three, so the parallel keeps running for a tick with
  // one child already done.
  add("parallel succeeds once all children have",
      N::Parallel({Act("a", "RS"), Act("b", "RRS")}), "RRS", "a+ b+ a- b-");
  // On tick two b ends by its own result, then a, which still had two letters to go, is stopped by
  // the parallel. That is why b- comes before a-.
  add("parallel fails at the first failure and interrupts the rest",
      N::Parallel({Act("a", "RRRS"), Act("b", "RF")}), "RF", "a+ b+ b- a-");
  add("parallel does not tick children that already finished",
      N::Parallel({Cond("c", "T"), Act("a", "RRS")}), "RRS", "c( c? a+ a- c)");
  // Each finished run costs a tick even when the child ends at once: runs one and two report R,
  // and run three reports the result.
  add("repeat runs an instant child once per tick",
      N::Repeat(Act("a", "S"), 3), "RRS", "a+ a- a+ a- a+ a-");
  add("repeat reports the last run's result",
      N::Repeat(Act("a", "SSF"), 3), "RRF", "a+ a- a+ a- a+ a-");
  // The script's cursor carries over between runs, so the first run consumes "RS" on ticks one and
  // two and the second run "RS" on ticks three and four.
  add("repeat waits for a running child",
      N::Repeat(Act("a", "RSRS"), 2), "RRRS", "a+ a- a+ a-");
  add("repeat without a count never ends",
      N::Repeat(Act("a", "S")), "RRRR", "a+ a- a+ a- a+ a- a+ a-");
  add("repeat restarts its child's conditions each run",
      N::Repeat(N::Sequence({Cond("c", "T"), Act("a", "S")}), 2), "RS", "c( c? a+ a- c) c( c? a+ a- c)");
  add("invert turns success into failure", N::Invert(Cond("c", "T")), "F", "c( c? c)");
  add("invert passes running through and turns failure into success",
      N::Invert(Act("a", "RF")), "RS", "a+ a-");
  add("until-failure repeats successes and succeeds on the failure",
      N::UntilFailure(Act("a", "SSF")), "RRS", "a+ a- a+ a- a+ a-");
  // Tick one is R, tick two ends the first run with success and so still reports running, and tick
  // three starts a second run that fails, which becomes success.
  add("until-failure waits for a running child",
      N::UntilFailure(Act("a", "RSF")), "RRS", "a+ a- a+ a-");
  // Run one takes tick one and falls through to walk; run two takes ticks two and three, because
  // near is true at its second check. The log ends without near) dead) although run two is over: a
  // repeat disables its child's conditions only when the next run begins, innermost first.
  add("a loop of guarded branches takes the first that holds each run",
      N::Repeat(N::Selector({N::Sequence({Cond("dead", "F"), Act("die", "S")}),
                             N::Sequence({Cond("near", "FT"), Act("hit", "RS")}), Act("walk", "S")})),
      "RRR",
      "dead( dead? near( near? walk+ walk- "
      "near) dead) dead( dead? near( near? hit+ hit-");
  // Re-checked branches: while a later branch runs, the leading conditions of
  // each earlier re-checked one are checked every tick.
  add("a re-checked branch whose condition comes true interrupts the running one and runs in that tick",
      N::Selector({N::Sequence({Cond("hit", "FFT"), Act("fall", "RS")}).Rechecked(), Act("walk", "RRRR")}),
      "RRRS",
      "hit( hit? walk+ hit? hit? walk- hit) hit( hit? fall+ fall- hit)");
  // The second letter of hit is T, but it is not read, since the selector stays on walk until walk
  // ends.
  add("a branch that is not re-checked waits for the running one",
      N::Selector({N::Sequence({Cond("hit", "FT"), Act("fall", "S")}), Act("walk", "RRS")}), "RRS",
      "hit( hit? walk+ walk- hit)");
  // Tick one stops at a, so b is not enabled yet. Tick two finds a true but b false, and walk goes
  // on. On tick three both hold, walk is stopped, and the branch starts afresh, which checks both
  // conditions a second time in the same tick; the last letter of each script repeats to answer
  // that.
  add("only the leading conditions are re-checked, and all must hold",
      N::Selector({N::Sequence({Cond("a", "FTT"), Cond("b", "FT"), Act("x", "S")}).Rechecked(), Act("walk", "RRRR")}),
      "RRS",
      "a( a? walk+ a? b( b? a? b? walk- b) a) a( a? b( b? x+ x- b) a)");
  // On tick two calm turns false, its inversion holds, and flee replaces walk while dead stays
  // enabled. On tick three dead holds and flee is stopped in turn. Guards are checked from the
  // first branch down, so dead? comes before calm?.
  add("the highest branch whose guard holds wins; an inverted condition guards too",
      N::Selector({N::Sequence({Cond("dead", "FFT"), Act("die", "S")}).Rechecked(),
                   N::Sequence({N::Invert(Cond("calm", "TF")), Act("flee", "RRR")}).Rechecked(), Act("walk", "RRR")}),
      "RRS",
      "dead( dead? calm( calm? walk+ dead? calm? walk- calm) calm( calm? flee+ dead? flee- calm) dead) "
      "dead( dead? die+ die- dead)");
  // Neither second letter is read: low is not marked for re-checks, and far belongs to the branch
  // that is running, whose own condition is not checked again. A second check of far would give F
  // and could cut walk short.
  add("a branch before a re-checked one is not re-checked",
      N::Selector({Cond("low", "FT"), N::Sequence({Cond("far", "TF"), Act("walk", "RRS")}).Rechecked(),
                   Act("idle", "RS")}),
      "RRS", "low( low? far( far? walk+ walk- far) low)");
  // On tick two hit comes true and only hit is disabled and enabled again; near stays enabled
  // behind the jump. Its near) appears on tick three, when the repeat resets the whole selector
  // for another run.
  add("branches passed over before a re-check jumped back are still disabled at the next run",
      N::Repeat(N::Selector({N::Sequence({Cond("hit", "FT"), Act("fall", "S")}).Rechecked(),
                             N::Sequence({Cond("near", "F"), Act("x", "S")}), Act("walk", "RRR")})),
      "RRR",
      "hit( hit? near( near? walk+ hit? walk- hit) hit( hit? fall+ fall- "
      "near) hit) hit( hit? fall+ fall-");
  return cases;
}

TEST(NodeSemantics, TableOfScriptedCases) {
  TaskRegistry registry;
  RegisterScriptTasks(registry);
  // The reference is not const because the root is moved out of each case. The vector returned by
  // Cases() lives until the loop ends.
  for (NodeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto asset = BuildOrDie(registry, std::move(c.root));
    // A case that cannot be built ends the whole test here, so the cases after it do not run.
    ASSERT_NE(asset, nullptr);
    // Each case gets a new recorder, declared before the graph so that it outlives the graph whose
    // tasks write to it.
    Recorder recorder;
    BehaviourGraph graph(asset, Agents().Add(&recorder));
    graph.Start();
    std::string statuses;
    for (std::size_t i = 0; i < c.statuses.size(); ++i) {
      // The scripted tasks count ticks and ignore time, so the step length has no effect on the
      // expected strings.
      graph.Tick(0.1f);
      statuses += Letter(graph.Status());
    }
    EXPECT_EQ(statuses, c.statuses);
    // The log is read while the graph still exists, so hooks fired by its destruction would not be
    // part of the comparison.
    EXPECT_EQ(recorder.Joined(), c.log);
  }
}

}  // namespace
}  // namespace qm::test
