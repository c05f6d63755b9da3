/*
 * Parses a JSON snippet into a behaviour graph, binds it to one unit and steps it by hand in fixed
 * ticks of 0.02 s. If parsing fails the graph stays null and the error text is kept; the state
 * queries then answer false or 0 and the steps do nothing. The static helpers ask the shared
 * UnitGraphs registry and need no unit.
 */
#include "graph_runner.h"

#include "battle/units/game_unit.h"
#include "battle/units/unit_graphs.h"
#include "engine/behaviour/behaviour_graph.h"

namespace qm::testing {

GraphRunner::GraphRunner(GameUnit& unit, const std::string& root, const std::string& variables) {
  GraphAssetResult result = UnitGraphs::Get().Parse("test", R"({"variables": )" + variables + R"(, "root": )" + root + "}");
  if (!result) {
    error_ = result.error.ToString();
    return;
  }
  Agents agents;
  // The unit is added under two types, since a task may ask for either, and its model under a
  // third. The agents must be complete before the graph is built from them.
  agents.Add<GameUnit>(&unit).Add<GameActor>(&unit).Add<GameUnitModel>(unit.UnitModel());
  graph_ = std::make_unique<BehaviourGraph>(result.asset, agents);
  graph_->Start();
}

GraphRunner::~GraphRunner() {
  // The graph is null after a parse error, and stopping is skipped.
  if (graph_) graph_->Stop();
}

void GraphRunner::Tick() {
  if (!graph_) return;
  graph_->Tick(0.02f);
  graph_->LateUpdate(0.02f);
}

bool GraphRunner::running() const { return graph_ && graph_->IsRunning(); }
bool GraphRunner::succeeded() const { return graph_ && graph_->Status() == NodeStatus::Success; }
bool GraphRunner::failed() const { return graph_ && graph_->Status() == NodeStatus::Failure; }
float GraphRunner::GetFloat(const std::string& name) const { return graph_ ? graph_->GetBlackboard().Get<float>(name) : 0; }

void GraphRunner::SetActor(const std::string& name, GameActor* actor) {
  if (graph_) graph_->GetBlackboard().Set(name, Ref<GameActor>(actor));
}

std::string GraphRunner::ParseError(const std::string& name, const std::string& json) {
  GraphAssetResult result = UnitGraphs::Get().Parse(name, json);
  return result ? std::string() : result.error.ToString();
}

bool GraphRunner::Registered(const std::string& task) { return UnitGraphs::Get().registry().Find(task) != nullptr; }
size_t GraphRunner::TaskCount() { return UnitGraphs::Get().registry().Count(); }

std::string GraphRunner::ShippedError(const std::string& name) {
  if (UnitGraphs::Get().Load(name)) return {};
  // A failed load without a text still yields a non-empty result, since empty means success.
  std::string error = UnitGraphs::Get().Error(name);
  return error.empty() ? "not loaded" : error;
}

}  // namespace qm::testing
