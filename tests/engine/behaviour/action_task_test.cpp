// The action and condition task contract: init, execute, update, stop, ending
// itself, elapsed time, typed agents and the late-update hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "tests/engine/behaviour/test_tasks.h"

namespace qm::test {
namespace {

using N = NodeDef;

struct Probe {
  std::vector<std::string> log;
  std::optional<std::string> initError;
  int inits = 0;
  bool endInExecute = false;
  ActionTaskBase* lastAction = nullptr;
};

class ProbeAction : public ActionTask<Probe> {
 public:
  std::optional<std::string> OnInit() override {
    ++Agent().inits;
    return Agent().initError;
  }
  void OnExecute() override {
    Agent().lastAction = this;
    Agent().log.push_back("exec " + std::to_string(ElapsedTime()));
    if (Agent().endInExecute) {
      EndAction(false);
      Agent().log.push_back("after end");
    }
  }
  void OnUpdate() override { Agent().log.push_back("update " + std::to_string(ElapsedTime())); }
  void OnStop() override {
    Agent().log.push_back("stop");
    EndAction(true);  // ignored: the action is no longer running
  }
};

// Counts time in the late update while enabled, into a bound variable, and
// holds once that time reaches `timeout`.
class TimeoutCondition : public ConditionTask<> {
 public:
  void DeclareParams(TaskParams& p) override {
    p.Add("currentTime", currentTime_);
    p.Optional("timeout", timeout_);
  }
  bool OnCheck() override { return timeout_.Get() > 0 && currentTime_.Get() >= timeout_.Get(); }
  void OnEnable() override {
    id_ = AddLateUpdate([this](float dt) { currentTime_.Set(currentTime_.Get() + dt); });
  }
  void OnDisable() override { RemoveLateUpdate(id_); }

 private:
  BlackboardParam<float> currentTime_;
  BlackboardParam<float> timeout_{1.0f};
  int id_ = 0;
};

class ActionTasks : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScriptTasks(registry_);
    registry_.Register<ProbeAction>("Probe");
    registry_.Register<TimeoutCondition>("Timeout");
    Log::SetEcho(false);
    Log::ResetOnce();
  }
  void TearDown() override { Log::SetEcho(true); }

  std::unique_ptr<BehaviourGraph> Make(NodeDef root, std::vector<VariableDef> vars = {}) {
    auto asset = BuildOrDie(registry_, std::move(root), std::move(vars));
    return std::make_unique<BehaviourGraph>(asset, Agents().Add(&probe_).Add(&rec_));
  }

  TaskRegistry registry_;
  Probe probe_;
  Recorder rec_;
};

TEST_F(ActionTasks, ElapsedTimeStartsAtZeroOnTheExecuteTickAndUpdatesFollow) {
  auto graph = Make(N::Task("Probe"));
  graph->Start();
  graph->Tick(0.25f);
  graph->Tick(0.25f);
  graph->Tick(0.5f);
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"exec 0.000000", "update 0.000000", "update 0.250000",
                                                  "update 0.750000"}));
}

TEST_F(ActionTasks, EndingItselfRunsStopBeforeEndActionReturns) {
  probe_.endInExecute = true;
  auto graph = Make(N::Invert(N::Task("Probe")));
  graph->Start();
  graph->Tick(0.1f);
  // No update after the end, and the failure is reported in the same tick.
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"exec 0.000000", "stop", "after end"}));
  EXPECT_EQ(graph->Status(), NodeStatus::Success);
  EXPECT_FALSE(probe_.lastAction->IsRunning());
}

TEST_F(ActionTasks, EndingBetweenTicksIsReportedAtTheNextTick) {
  auto graph = Make(N::Task("Probe"));
  graph->Start();
  graph->Tick(0.1f);
  probe_.lastAction->EndAction(false);
  EXPECT_EQ(probe_.log.back(), "stop");
  EXPECT_EQ(graph->Status(), NodeStatus::Running);
  graph->Tick(0.1f);
  EXPECT_EQ(graph->Status(), NodeStatus::Failure);
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"exec 0.000000", "update 0.000000", "stop"}));
}

TEST_F(ActionTasks, InitErrorFailsTheActionAndIsRetriedAtItsNextStart) {
  auto graph = Make(N::Repeat(N::Task("Probe"), 0));
  int errors = 0;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind) {
    if (text.find("root.child") != std::string_view::npos && text.find("could not start: no target") != std::string_view::npos) {
      ++errors;
    }
  });
  probe_.initError = "no target";
  graph->Start();
  graph->Tick(0.1f);
  graph->Tick(0.1f);
  EXPECT_EQ(probe_.inits, 2);
  EXPECT_TRUE(probe_.log.empty());
  EXPECT_EQ(errors, 1);  // logged once, not every frame

  // An empty text is still an error.
  probe_.initError = "";
  graph->Tick(0.1f);
  EXPECT_EQ(probe_.inits, 3);
  EXPECT_TRUE(probe_.log.empty());

  probe_.initError.reset();
  probe_.endInExecute = true;
  for (int i = 0; i < 3; ++i) graph->Tick(0.1f);
  // Initialised once for this agent, then executed every run.
  EXPECT_EQ(probe_.inits, 4);
  EXPECT_EQ(std::count(probe_.log.begin(), probe_.log.end(), "stop"), 3);
  Log::RemoveCallback(id);
}

struct Actor {
  virtual ~Actor() = default;
  int hp = 10;
};
struct Unit : Actor {
  int speed = 3;
};

class ActorHpAbove : public ConditionTask<Actor> {
 public:
  bool OnCheck() override { return Agent().hp > 0; }
};
class UnitSlow : public ActionTask<Unit> {
 public:
  void OnExecute() override {
    Agent().speed = 1;
    EndAction();
  }
};

TEST_F(ActionTasks, TasksFindTheirAgentByTypeAndFailWithoutIt) {
  registry_.Register<ActorHpAbove>("ActorHpAbove");
  registry_.Register<UnitSlow>("UnitSlow");
  auto asset = BuildOrDie(registry_, N::Sequence({N::Task("ActorHpAbove"), N::Task("UnitSlow")}));

  Unit unit;
  BehaviourGraph full(asset, Agents().Add<Actor>(&unit).Add(&unit));
  full.Start();
  full.Tick(0.1f);
  EXPECT_EQ(full.Status(), NodeStatus::Success);
  EXPECT_EQ(unit.speed, 1);

  // Offered only as an actor: the unit task cannot run, nor can anything else
  // that lacks its agent.
  Unit other;
  BehaviourGraph partial(asset, Agents().Add<Actor>(&other));
  partial.Start();
  partial.Tick(0.1f);
  EXPECT_EQ(partial.Status(), NodeStatus::Failure);
  EXPECT_EQ(other.speed, 3);

  BehaviourGraph none(asset, Agents());
  none.Start();
  none.Tick(0.1f);
  EXPECT_EQ(none.Status(), NodeStatus::Failure);
}

TEST_F(ActionTasks, TimeoutCountsInLateUpdateWhileEnabledAndNeverResetsItself) {
  // Holds the branch until the timeout passes, re-checking every frame.
  auto graph = Make(N::UntilFailure(N::Invert(N::Task("Timeout", {{"currentTime", Bind("t")}, {"timeout", 1.0f}}))),
                    {{"t", 0.0f}});
  graph->Start();
  int ticks = 0;
  while (graph->IsRunning() && ticks < 100) {
    graph->Tick(0.1f);
    graph->LateUpdate(0.1f);
    ++ticks;
  }
  // Ten frames of 0.1 s reach one second; float sums may need one more.
  EXPECT_GE(ticks, 11);
  EXPECT_LE(ticks, 12);
  float t = graph->GetBlackboard().Get<float>("t");
  EXPECT_NEAR(t, 1.0f + 0.1f * (ticks - 11), 1e-4f);

  // Finished, so disabled: a new run's late update before any check adds nothing.
  graph->Start();
  graph->LateUpdate(0.1f);
  EXPECT_FLOAT_EQ(graph->GetBlackboard().Get<float>("t"), t);
  // It does not reset the counter either: holds at once.
  graph->Tick(0.1f);
  EXPECT_EQ(graph->Status(), NodeStatus::Success);
}

TEST_F(ActionTasks, TimeoutOfZeroNeverHolds) {
  auto graph = Make(N::Task("Timeout", {{"currentTime", 5.0f}, {"timeout", 0.0f}}));
  graph->Start();
  graph->Tick(0.1f);
  EXPECT_EQ(graph->Status(), NodeStatus::Failure);
}

}  // namespace
}  // namespace qm::test
