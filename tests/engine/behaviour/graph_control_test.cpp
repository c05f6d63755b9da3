// Start, stop, pause, restart and reset-by-tag of a running graph, including
// control calls made by the graph's own tasks in the middle of a tick.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/behaviour/test_tasks.h"

namespace qm::test {
namespace {

using N = NodeDef;

// Calls back into its own graph from its execute, as a unit does when an event
// task kills it.
class ControlAction : public ActionTask<Recorder> {
 public:
  void DeclareParams(TaskParams& p) override {
    p.Add("call", call_);
    p.Optional("end", end_);
  }
  void OnExecute() override {
    Agent().log.push_back(call_ + "+");
    if (end_) EndAction(true);
    if (call_ == "stop") Graph().Stop();
    if (call_ == "pause") Graph().Pause();
    if (call_ == "restart") Graph().Restart();
    if (call_ == "reset") Graph().ResetNodeWithTag("Branch");
    Agent().log.push_back(call_ + "~");
  }
  void OnUpdate() override { Agent().log.push_back(call_ + "*"); }
  void OnStop() override { Agent().log.push_back(call_ + "-"); }

 private:
  std::string call_;
  bool end_ = false;
};

class GraphControl : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScriptTasks(registry_);
    registry_.Register<ControlAction>("Control");
    Log::SetEcho(false);
  }
  void TearDown() override { Log::SetEcho(true); }

  std::unique_ptr<BehaviourGraph> Make(NodeDef root) {
    auto asset = BuildOrDie(registry_, std::move(root));
    return std::make_unique<BehaviourGraph>(asset, Agents().Add(&rec_));
  }

  TaskRegistry registry_;
  Recorder rec_;
};

TEST_F(GraphControl, StopInterruptsTheRunningActionAndReportsTheChosenResult) {
  for (bool success : {true, false}) {
    rec_.log.clear();
    auto graph = Make(N::Sequence({Cond("c", "T"), Act("a", "R")}));
    graph->Start();
    graph->Tick(0.1f);
    graph->Stop(success);
    EXPECT_EQ(rec_.Joined(), "c( c? a+ a- c)");
    EXPECT_FALSE(graph->IsRunning());
    EXPECT_EQ(graph->Status(), success ? NodeStatus::Success : NodeStatus::Failure);
    graph->Stop();  // already stopped: no second stop hook
    graph->Tick(0.1f);
    EXPECT_EQ(rec_.Joined(), "c( c? a+ a- c)");
  }
}

TEST_F(GraphControl, NothingRunsBeforeStartAndStopBeforeStartIsHarmless) {
  auto graph = Make(Act("a", "S"));
  graph->Stop();
  graph->Tick(0.1f);
  EXPECT_EQ(graph->Status(), NodeStatus::Resting);
  EXPECT_TRUE(rec_.log.empty());
}

TEST_F(GraphControl, PauseFreezesTheRunAndStartResumesIt) {
  auto graph = Make(N::Sequence({Act("a", "RS"), Act("b", "S")}));
  int lateCalls = 0;
  graph->AddLateUpdate([&](float) { ++lateCalls; });
  graph->Start();
  graph->Tick(0.1f);
  graph->Pause();
  EXPECT_TRUE(graph->IsPaused());
  EXPECT_TRUE(graph->IsRunning());
  for (int i = 0; i < 3; ++i) {
    graph->Tick(0.1f);
    graph->LateUpdate(0.1f);
  }
  EXPECT_EQ(rec_.Joined(), "a+");
  EXPECT_EQ(lateCalls, 0);

  graph->Start();
  graph->Tick(0.1f);
  // The same run goes on: a is not executed again.
  EXPECT_EQ(rec_.Joined(), "a+ a- b+ b-");
  EXPECT_EQ(graph->Status(), NodeStatus::Success);
}

TEST_F(GraphControl, RestartStopsTheRunningActionAndBeginsAtTheRoot) {
  auto graph = Make(N::Sequence({Act("a", "SRR"), Act("b", "R")}));
  graph->Start();
  graph->Tick(0.1f);
  graph->Restart();
  EXPECT_EQ(rec_.Joined(), "a+ a- b+ b-");
  graph->Tick(0.1f);
  EXPECT_EQ(rec_.Joined(), "a+ a- b+ b- a+");
  EXPECT_TRUE(graph->IsRunning());
}

TEST_F(GraphControl, AFinishedGraphStaysIdleUntilStartedAgain) {
  auto graph = Make(Act("a", "S"));
  graph->Start();
  graph->Tick(0.1f);
  EXPECT_FALSE(graph->IsRunning());
  graph->Tick(0.1f);
  EXPECT_EQ(rec_.Joined(), "a+ a-");
  graph->Start();
  graph->Tick(0.1f);
  EXPECT_EQ(rec_.Joined(), "a+ a- a+ a-");
}

// A task stopping or pausing its own graph: the tick ends there, and the
// interrupted action's stop runs once, after its execute has returned.
TEST_F(GraphControl, ControlFromInsideATickTakesEffectWhenTheTickEnds) {
  struct Case {
    const char* name;
    NodeDef root;
    std::string log;
    bool running;
    NodeStatus status;
  };
  std::vector<Case> cases;
  cases.push_back({"stop while running", N::Sequence({N::Task("Control", {{"call", "stop"}}), Act("next", "S")}),
                   "stop+ stop~ stop-", false, NodeStatus::Success});
  cases.push_back({"stop after ending itself",
                   N::Sequence({N::Task("Control", {{"call", "stop"}, {"end", true}}), Act("next", "S")}),
                   "stop+ stop- stop~", false, NodeStatus::Success});
  cases.push_back({"pause after ending itself",
                   N::Sequence({N::Task("Control", {{"call", "pause"}, {"end", true}}), Act("next", "S")}),
                   "pause+ pause- pause~", true, NodeStatus::Running});
  cases.push_back({"restart while running",
                   N::Sequence({N::Task("Control", {{"call", "restart"}}), Act("next", "S")}),
                   "restart+ restart~ restart-", true, NodeStatus::Running});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec_.log.clear();
    auto graph = Make(std::move(c.root));
    graph->Start();
    graph->Tick(0.1f);
    EXPECT_EQ(rec_.Joined(), c.log);
    EXPECT_EQ(graph->IsRunning(), c.running);
    EXPECT_EQ(graph->Status(), c.status);
  }

  // After a pause the run resumes at the next child.
  rec_.log.clear();
  auto graph = Make(N::Sequence({N::Task("Control", {{"call", "pause"}, {"end", true}}), Act("next", "S")}));
  graph->Start();
  graph->Tick(0.1f);
  graph->Start();
  graph->Tick(0.1f);
  EXPECT_EQ(rec_.Joined(), "pause+ pause- pause~ next+ next-");
}

TEST_F(GraphControl, ResetByTagRestartsThatSubtree) {
  auto graph = Make(N::Parallel({N::Sequence({Cond("c", "T"), Act("a", "R")}).Tagged("Branch"), Act("b", "R")}));
  graph->Start();
  graph->Tick(0.1f);
  EXPECT_EQ(graph->FindNodeWithTag("Branch")->Status(), NodeStatus::Running);
  EXPECT_TRUE(graph->ResetNodeWithTag("Branch"));
  EXPECT_EQ(graph->FindNodeWithTag("Branch")->Status(), NodeStatus::Resting);
  graph->Tick(0.1f);
  // Only the tagged branch starts over; b keeps its run.
  EXPECT_EQ(rec_.Joined(), "c( c? a+ b+ a- c) c( c? a+");

  EXPECT_FALSE(graph->ResetNodeWithTag("Missing"));
  EXPECT_EQ(graph->FindNodeWithTag("Missing"), nullptr);
  EXPECT_FALSE(graph->ResetNodeWithTag(""));
}

TEST_F(GraphControl, ResetByTagFromATaskWaitsForTheTickToEnd) {
  auto graph = Make(N::Sequence({N::Task("Control", {{"call", "reset"}}), Act("next", "S")}).Tagged("Branch"));
  graph->Start();
  graph->Tick(0.1f);
  // Its own stop does not run inside its execute, nor before its update.
  EXPECT_EQ(rec_.Joined(), "reset+ reset~ reset* reset-");
  graph->Tick(0.1f);
  EXPECT_EQ(rec_.Joined(), "reset+ reset~ reset* reset- reset+ reset~ reset* reset-");
  EXPECT_TRUE(graph->IsRunning());
}

TEST_F(GraphControl, LateUpdateCallbacksMayAddAndRemoveThemselves) {
  auto graph = Make(Act("a", "R"));
  std::vector<std::string> calls;
  int selfRemoving = 0;
  selfRemoving = graph->AddLateUpdate([&](float) {
    calls.push_back("once");
    graph->RemoveLateUpdate(selfRemoving);
    graph->AddLateUpdate([&](float dt) { calls.push_back("added " + std::to_string(dt)); });
  });
  graph->AddLateUpdate([&](float) { calls.push_back("always"); });

  graph->LateUpdate(0.5f);  // not started: nothing
  EXPECT_TRUE(calls.empty());
  graph->Start();
  graph->LateUpdate(0.5f);
  graph->LateUpdate(0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always", "added 0.250000"}));
}

// Conditions come and go every step (a timeout re-armed by its sequence), so
// callbacks are removed between late updates by id from anywhere in the list.
TEST_F(GraphControl, LateUpdateCallbacksRemovedBetweenPassesLeaveTheRestInOrder) {
  auto graph = Make(Act("a", "R"));
  std::string calls;
  std::vector<int> ids;
  for (char name : std::string("abcde")) ids.push_back(graph->AddLateUpdate([&calls, name](float) { calls += name; }));
  graph->Start();
  graph->RemoveLateUpdate(ids[2]);
  graph->RemoveLateUpdate(ids[0]);
  graph->RemoveLateUpdate(ids[2]);  // twice: nothing more
  graph->RemoveLateUpdate(999);     // never given: nothing
  graph->LateUpdate(0.1f);
  EXPECT_EQ(calls, "bde");
  graph->RemoveLateUpdate(ids[4]);
  graph->AddLateUpdate([&](float) { calls += 'f'; });
  graph->LateUpdate(0.1f);
  EXPECT_EQ(calls, "bdebdf");
}

}  // namespace
}  // namespace qm::test
