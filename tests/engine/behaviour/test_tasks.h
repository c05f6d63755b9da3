// Scripted tasks for the behaviour tests: each records its hooks in a shared log
// and follows a script of results, one letter per tick (or per check).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour/behaviour_graph.h"
#include "engine/behaviour/compare.h"
#include "engine/behaviour/graph_asset.h"
#include "engine/behaviour/task.h"
#include "engine/behaviour/task_registry.h"

namespace qm::test {

struct Recorder {
  std::vector<std::string> log;

  std::string Joined() const {
    std::string out;
    for (const std::string& e : log) out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

// Consumes one letter per tick, the execute tick included: R keeps running,
// S and F end the action. The cursor carries over between runs, and the last
// letter repeats once the script is used up.
class ScriptAction : public ActionTask<Recorder> {
 public:
  void DeclareParams(TaskParams& p) override {
    p.Add("id", id_);
    p.Add("script", script_);
  }
  void OnExecute() override { Agent().log.push_back(id_ + "+"); }
  void OnUpdate() override {
    char c = Next();
    if (c == 'S') EndAction(true);
    if (c == 'F') EndAction(false);
  }
  void OnStop() override { Agent().log.push_back(id_ + "-"); }

 private:
  char Next() {
    if (script_.empty()) return 'R';
    char c = script_[cursor_ < script_.size() ? cursor_ : script_.size() - 1];
    ++cursor_;
    return c;
  }
  std::string id_;
  std::string script_;
  std::size_t cursor_ = 0;
};

// T or F per check, same cursor rules as ScriptAction.
class ScriptCondition : public ConditionTask<Recorder> {
 public:
  void DeclareParams(TaskParams& p) override {
    p.Add("id", id_);
    p.Add("script", script_);
  }
  bool OnCheck() override {
    Agent().log.push_back(id_ + "?");
    char c = script_.empty() ? 'T' : script_[cursor_ < script_.size() ? cursor_ : script_.size() - 1];
    ++cursor_;
    return c == 'T';
  }
  void OnEnable() override { Agent().log.push_back(id_ + "("); }
  void OnDisable() override { Agent().log.push_back(id_ + ")"); }

 private:
  std::string id_;
  std::string script_;
  std::size_t cursor_ = 0;
};

// Ends with success once `seconds` of the action's own time have passed.
class WaitAction : public ActionTask<> {
 public:
  void DeclareParams(TaskParams& p) override { p.Add("seconds", seconds_); }
  void OnUpdate() override {
    if (ElapsedTime() >= seconds_.Get()) EndAction();
  }

 private:
  BlackboardParam<float> seconds_;
};

inline void RegisterScriptTasks(TaskRegistry& registry) {
  registry.Register<ScriptAction>("Act");
  registry.Register<ScriptCondition>("Cond");
  registry.Register<WaitAction>("Wait");
}

inline NodeDef Act(std::string id, std::string script) {
  return NodeDef::Task("Act", {{"id", std::move(id)}, {"script", std::move(script)}});
}

inline NodeDef Cond(std::string id, std::string script) {
  return NodeDef::Task("Cond", {{"id", std::move(id)}, {"script", std::move(script)}});
}

// Builds `root` into an asset or fails the calling test.
inline std::shared_ptr<const GraphAsset> BuildOrDie(const TaskRegistry& registry, NodeDef root,
                                                    std::vector<VariableDef> variables = {}) {
  GraphDefinition def{"test", std::move(variables), std::move(root)};
  GraphAssetResult result = GraphAsset::Build(def, registry);
  if (!result) ADD_FAILURE() << result.error.ToString();
  return result.asset;
}

}  // namespace qm::test
