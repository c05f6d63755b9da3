// The behaviour graph of a moving unit: made from its template's graph,
// started, stopped and stepped on the fixed step with its view's clip.
#include "battle/units/game_unit.h"
#include "battle/units/unit_graphs.h"
#include "battle/units/unit_view.h"
#include "engine/behaviour/behaviour_graph.h"

namespace qm {

GameUnit::GameUnit() = default;
// A destroyed unit only drops its graph; its exit stopped the running tasks.
GameUnit::~GameUnit() = default;

void GameUnit::MakeGraph() {
  if (graph_ || graphName_.empty()) return;
  std::shared_ptr<const GraphAsset> asset = UnitGraphs::Get().Load(graphName_);
  if (!asset) return;  // the unit stands; the failure is logged with its file and node
  Agents agents;
  agents.Add<GameUnit>(this).Add<GameActor>(this).Add<GameUnitModel>(UnitModel());
  graph_ = std::make_unique<BehaviourGraph>(asset, agents);
}

void GameUnit::FixedUpdate() {
  if (!entered_) return;
  float dt = float(Engine::Get().time().fixedDeltaTime);
  Ref<GameUnit> self(this);
  if (GameUnitView* view = UnitView()) {
    view->StepAnimation(dt);
    if (!self) return;
    view->StepSortOrder();
  }
  if (graph_ && graph_->IsRunning()) {
    graph_->Tick(dt);
    if (!self || !graph_) return;
    graph_->LateUpdate(dt);
  }
}

void GameUnit::OnStartBehaviour() {
  if (!graph_) return;
  // The unit's own numbers the graph compares against.
  if (GameUnitModel* model = UnitModel()) {
    Blackboard& board = graph_->GetBlackboard();
    if (board.Has("attackRange")) board.Set("attackRange", model->AttackRange() + model->Radius());
    if (board.Has("moveSpeed")) board.Set("moveSpeed", model->MoveSpeed());
  }
  graph_->Start();
}

void GameUnit::OnStopBehaviour() {
  if (graph_) graph_->Stop(true);
}

void GameUnit::OnPauseBehaviour() {
  if (graph_) graph_->Pause();
}

void GameUnit::OnStartBehaviourNodeWitTag(std::string_view tag) {
  if (graph_) graph_->ResetNodeWithTag(tag);
}

}  // namespace qm
