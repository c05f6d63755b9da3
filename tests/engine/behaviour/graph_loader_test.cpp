// Graph files: a sample graph runs its condition and action over frames, and
// every kind of malformed file fails with the graph's name and the node.
#include "engine/behaviour/graph_loader.h"

#include <gtest/gtest.h>

#include "engine/behaviour/behaviour_graph.h"
#include "engine/behaviour/compare.h"
#include "engine/core/log.h"
#include "tests/engine/behaviour/test_tasks.h"

namespace qm::test {
namespace {

// The agent the tasks below work on. Tests set targetDistance as the input to the condition, and
// the tasks report back through the counters and the log.
struct Sentry {
  float targetDistance = 10;
  int strikes = 0;
  int idles = 0;
  std::vector<std::string> log;
};

class CheckNear : public ConditionTask<Sentry> {
 public:
  void DeclareParams(TaskParams& p) override {
    // The name table lets a graph file give the method as text as well as by number. The field is
    // a plain one, so it is fixed when the graph is built and cannot follow a variable.
    p.Add("checkType", checkType_, kCompareMethodNames);
    p.Add("distance", distance_);
    // A file that leaves this out keeps the field's initial 0.05.
    p.Optional("differenceThreshold", threshold_);
  }
  // The distance is fetched at every check, so a change to its bound variable counts from the next
  // check on.
  bool OnCheck() override { return Compare(Agent().targetDistance, distance_.Get(), checkType_, threshold_); }

 private:
  CompareMethod checkType_ = CompareMethod::EqualTo;
  BlackboardParam<float> distance_;
  float threshold_ = 0.05f;
};

// An action that spans several ticks: execute only records the start, and update ends it once
// enough time has passed.
class Strike : public ActionTask<Sentry> {
 public:
  void DeclareParams(TaskParams& p) override { p.Add("seconds", seconds_); }
  void OnExecute() override {
    ++Agent().strikes;
    Agent().log.push_back("strike");
  }
  void OnUpdate() override {
    // Elapsed time is 0 on the tick that executes. With 0.5 seconds and ticks of 0.125, the
    // updates see 0, 0.125, 0.25, 0.375 and 0.5, so the strike ends on its fifth tick.
    if (ElapsedTime() >= seconds_.Get()) EndAction();
  }
  // This runs both when the strike ends itself and when the graph is stopped. The logged time
  // tells the two apart: 0.5 for a full strike, less for one cut short.
  void OnStop() override { Agent().log.push_back("strike end " + std::to_string(ElapsedTime())); }

 private:
  BlackboardParam<float> seconds_;
};

class Idle : public ActionTask<Sentry> {
 public:
  void OnExecute() override {
    ++Agent().idles;
    // Ending in execute keeps each run within one tick, so the counter equals the number of ticks
    // spent idling.
    EndAction();
  }
};

class GraphFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registered names are the ones graph files use under 'task'. They must be in place before
    // a file is parsed, since an unknown name is an error.
    registry_.Register<CheckNear>("CheckNear");
    registry_.Register<Strike>("Strike");
    registry_.Register<Idle>("Idle");
    RegisterScriptTasks(registry_);
    Log::SetEcho(false);
  }
  void TearDown() override { Log::SetEcho(true); }
  TaskRegistry registry_;
};

TEST_F(GraphFiles, SampleGraphRunsItsConditionAndActionOverFrames) {
  const std::string path = std::string(QM_TEST_CONTENT_DIR) + "/graphs/sample_sentry.json";
  GraphAssetResult loaded = LoadGraphAsset(path, registry_);
  ASSERT_TRUE(loaded) << loaded.error.ToString();
  // A loaded asset takes its path as its name, which is also what load errors begin with.
  EXPECT_EQ(loaded.asset->Name(), path);

  Sentry sentry;
  BehaviourGraph graph(loaded.asset, Agents().Add(&sentry));
  // The 3 comes from the file's own variables: the graph's blackboard is filled on construction,
  // before Start.
  EXPECT_FLOAT_EQ(graph.GetBlackboard().Get<float>("range"), 3.0f);
  graph.Start();
  // An eighth is exact in binary, so four steps add up to exactly 0.5 and the strike ends on the
  // expected tick.
  const float dt = 0.125f;

  // Far away: the condition fails and the sentry idles, one run per frame.
  for (int i = 0; i < 3; ++i) graph.Tick(dt);
  EXPECT_EQ(sentry.idles, 3);
  EXPECT_EQ(sentry.strikes, 0);

  // In range: the strike lasts 0.5 s of frames, then the loop decides again.
  sentry.targetDistance = 2.0f;
  // This tick executes the strike with elapsed time 0. The three after it reach 0.375, still short
  // of the end.
  graph.Tick(dt);
  EXPECT_EQ(sentry.strikes, 1);
  for (int i = 0; i < 3; ++i) graph.Tick(dt);
  EXPECT_EQ(sentry.log, (std::vector<std::string>{"strike"}));
  graph.Tick(dt);  // elapsed 0.5
  EXPECT_EQ(sentry.log, (std::vector<std::string>{"strike", "strike end 0.500000"}));
  graph.Tick(dt);  // the next run starts at once
  EXPECT_EQ(sentry.strikes, 2);

  // The blackboard tunes the running graph: a shorter range sends it back to idling.
  graph.GetBlackboard().Set("range", 1.0f);
  // The second strike is on its first tick, so stopping it logs a time of 0.
  graph.Stop();
  EXPECT_EQ(sentry.log.back(), "strike end 0.000000");
  graph.Start();
  graph.Tick(dt);
  // The target is still at 2, now outside the range of 1, so the fresh run idles once more on top
  // of the earlier three.
  EXPECT_EQ(sentry.idles, 4);
  // Paths name a decorator's only child 'child', while children of a composite are written
  // 'children[i]', as the errors in the next test show.
  EXPECT_EQ(graph.FindNodeWithTag("Decide")->Path(), "root.child");
}

// Each row pairs a graph text with the error it must give, so rewording a loader message means
// updating its row here.
TEST_F(GraphFiles, MalformedGraphsNameTheGraphAndTheNode) {
  struct Case {
    const char* name;
    const char* json;
    const char* error;  // the whole error text
  };
  // Some rows break more than one rule and so pin the order of the checks. The misspelt 'chidren'
  // also leaves the Selector without children, yet the unknown key is reported. The node with both
  // 'type' and 'task' has no children either, yet the clash is reported. Variables may omit
  // 'value': the row binding checkType to 'm' gets past the variables and fails only at the root.
  const Case cases[] = {
      {"syntax error", R"({"root": {"task": "Idle",}})", "bad.json: 1:"},
      {"not an object", R"([1, 2])", "bad.json: a graph file holds an object"},
      {"no root", R"({"variables": {}})", "bad.json: no 'root' node"},
      {"unknown top-level key", R"({"root": {"task": "Idle"}, "extra": 1})", "bad.json: unknown key 'extra'"},
      {"unknown task",
       R"({"root": {"type": "Sequence", "children": [{"task": "Idle"}, {"task": "Fly"}]}})",
       "bad.json: root.children[1]: unknown task 'Fly'"},
      {"unknown node type", R"({"root": {"type": "Loop", "child": {"task": "Idle"}}})",
       "bad.json: root: unknown node type 'Loop'"},
      {"type and task", R"({"root": {"type": "Sequence", "task": "Idle"}})",
       "bad.json: root: a node has either 'type' or 'task', not both"},
      {"neither type nor task", R"({"root": {"tag": "x"}})",
       "bad.json: root: a node needs 'type' (Sequence, Selector, ...) or 'task'"},
      {"misspelt key", R"({"root": {"type": "Selector", "chidren": []}})",
       "bad.json: root: unknown key 'chidren'"},
      {"empty composite", R"({"root": {"type": "Parallel", "children": []}})",
       "bad.json: root: Parallel has no children"},
      {"decorator without child", R"({"root": {"type": "Invert"}})", "bad.json: root: Invert needs a 'child' node"},
      {"repeat count zero", R"({"root": {"type": "Repeat", "count": 0, "child": {"task": "Idle"}}})",
       "bad.json: root: 'count' must be a whole number of at least 1 (leave it out to repeat forever)"},
      {"missing parameter", R"({"root": {"type": "Repeat", "child": {"task": "Strike"}}})",
       "bad.json: root.child: task 'Strike': missing parameter 'seconds'"},
      {"wrong parameter type", R"({"root": {"task": "Strike", "params": {"seconds": "soon"}}})",
       "bad.json: root: task 'Strike': parameter 'seconds' wants float, got string"},
      {"unknown parameter", R"({"root": {"task": "Idle", "params": {"speed": 1}}})",
       "bad.json: root: task 'Idle': unknown parameter 'speed'"},
      {"parameter given twice", R"({"root": {"task": "Strike", "params": {"seconds": 1, "seconds": 2}}})",
       "bad.json: root: task 'Strike': parameter 'seconds' given twice"},
      {"unknown enum name",
       R"({"root": {"task": "CheckNear", "params": {"checkType": "Near", "distance": 1}}})",
       "bad.json: root: task 'CheckNear': parameter 'checkType' has no value named 'Near'"},
      {"plain field bound",
       R"({"variables": {"m": {"type": "int"}},
           "root": {"task": "CheckNear", "params": {"checkType": {"var": "m"}, "distance": 1}}})",
       "bad.json: root: task 'CheckNear': parameter 'checkType' is a plain field and cannot be bound"},
      {"bound to undeclared variable", R"({"root": {"task": "Strike", "params": {"seconds": {"var": "t"}}}})",
       "bad.json: root: task 'Strike': parameter 'seconds' is bound to undeclared variable 't'"},
      {"bound to a variable of another type",
       R"({"variables": {"t": {"type": "int", "value": 1}},
           "root": {"task": "Strike", "params": {"seconds": {"var": "t"}}}})",
       "bad.json: root: task 'Strike': parameter 'seconds' wants float but variable 't' is int"},
      {"bad binding object", R"({"root": {"task": "Strike", "params": {"seconds": {"variable": "t"}}}})",
       "bad.json: root: parameter 'seconds': an object value must be {\"var\": \"name\"}"},
      {"variable of unknown type", R"({"variables": {"t": {"type": "double"}}, "root": {"task": "Idle"}})",
       "bad.json: variable 't': unknown type 'double'"},
      {"variable value of another type",
       R"({"variables": {"d": {"type": "vector2", "value": [1, 2, 3]}}, "root": {"task": "Idle"}})",
       "bad.json: variable 'd': value does not fit type vector2 (got array)"},
      {"re-check outside a Selector",
       R"({"root": {"type": "Sequence", "children": [{"task": "Cond", "recheck": true, "params": {"id": "c", "script": "T"}}]}})",
       "bad.json: root.children[0]: only a Selector's child can be re-checked"},
      {"re-checked branch without a leading condition",
       R"({"root": {"type": "Selector", "children": [
           {"type": "Sequence", "recheck": true, "children": [{"task": "Idle"}, {"task": "Cond", "params": {"id": "c", "script": "T"}}]},
           {"task": "Idle"}]}})",
       "bad.json: root.children[0]: a re-checked branch must be a condition or a Sequence that starts with one"},
      {"re-check not a bool", R"({"root": {"type": "Selector", "children": [{"task": "Idle", "recheck": 1}]}})",
       "bad.json: root.children[0]: 'recheck' must be true or false"},
      {"variable declared twice",
       R"({"variables": {"t": {"type": "int"}, "t": {"type": "int"}}, "root": {"task": "Idle"}})",
       "bad.json: variable 't' is declared twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is parsed straight from memory. The name given here is only a label that the errors
    // repeat.
    GraphAssetResult result = ParseGraphAsset("bad.json", c.json, registry_);
    EXPECT_FALSE(result);
    // A failed parse hands back no partly built asset.
    EXPECT_EQ(result.asset, nullptr);
    const std::string text = result.error.ToString();
    // For a syntax error only the beginning is compared, as the rest is the JSON parser's own
    // wording. Searching backwards from position 0 can match only at the start of the text.
    if (std::string_view(c.name) == "syntax error") {
      EXPECT_EQ(text.rfind(c.error, 0), 0u) << text;
    } else {
      EXPECT_EQ(text, c.error);
    }
  }
}

TEST_F(GraphFiles, AMissingFileIsAnErrorNamingThePath) {
  GraphAssetResult result = LoadGraphAsset("/nonexistent/graph.json", registry_);
  EXPECT_FALSE(result);
  // The path is kept in a field of its own, apart from the message, whose wording is left open
  // here.
  EXPECT_EQ(result.error.graph, "/nonexistent/graph.json");
  EXPECT_FALSE(result.error.message.empty());
}

TEST_F(GraphFiles, EveryLiteralFormReachesItsTask) {
  // Literals of each type land in the task, enums by name or number.
  const char* json = R"({
    "variables": {
      "flag": {"type": "bool", "value": true}, "n": {"type": "int", "value": -4},
      "f": {"type": "float", "value": 2}, "s": {"type": "string", "value": "hi"},
      "v2": {"type": "vector2", "value": [1, 2]}, "v3": {"type": "vector3", "value": [1, 2, 3]},
      "o": {"type": "object", "value": null}
    },
    "root": {"type": "Sequence", "children": [
      {"task": "CheckNear", "params": {"checkType": 4, "distance": 10, "differenceThreshold": 0.5}},
      {"task": "CheckNear", "params": {"checkType": "EqualTo", "distance": 9.6, "differenceThreshold": 0.5}}
    ]}})";
  GraphAssetResult result = ParseGraphAsset("literals.json", json, registry_);
  ASSERT_TRUE(result) << result.error.ToString();
  // The default distance of 10 is what both checks compare against. The second differs from it by
  // 0.4, which passes under the file's threshold of 0.5 but would fail under the default 0.05, so
  // success shows that the optional value arrived.
  Sentry sentry;
  BehaviourGraph graph(result.asset, Agents().Add(&sentry));
  const Blackboard& bb = graph.GetBlackboard();
  EXPECT_TRUE(bb.Get<bool>("flag"));
  EXPECT_EQ(bb.Get<int>("n"), -4);
  // The file says 2 without a decimal point, and the declared type makes it a float. Such leniency
  // is for literals only: binding a float parameter to an int variable is an error.
  EXPECT_FLOAT_EQ(bb.Get<float>("f"), 2.0f);
  EXPECT_EQ(bb.Get<std::string>("s"), "hi");
  EXPECT_EQ(bb.Get<Vector2>("v2"), (Vector2{1, 2}));
  EXPECT_EQ(bb.Get<Vector3>("v3"), (Vector3{1, 2, 3}));
  // A null literal still declares the variable. It exists and holds an empty reference, ready to
  // be set while the graph runs.
  EXPECT_TRUE(std::get<ObjectRef>(bb.Find("o")->value).IsEmpty());
  graph.Start();
  graph.Tick(0.1f);
  // 10 <= 10 (method 4), and 10 is within 0.5 of 9.6.
  EXPECT_EQ(graph.Status(), NodeStatus::Success);
}

}  // namespace
}  // namespace qm::test
