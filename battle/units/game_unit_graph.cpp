// The behaviour graph of a moving unit: made from its template's graph,
// started, stopped and stepped on the fixed step with its view's clip.
#include "battle/units/attack_motion.h"
#include "battle/units/game_unit.h"
#include "battle/units/sling_data.h"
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
  moveSpeedVar_ = graph_->GetBlackboard().Find("moveSpeed");
  if (moveSpeedVar_ && moveSpeedVar_->Type() != VariableType::Float) moveSpeedVar_ = nullptr;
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
  GameUnitModel* model = UnitModel();
  if (graph_ && graph_->IsRunning()) {
    // The walk follows the unit's speed as it is now: a slow or a haste
    // applies to a unit already walking.
    if (moveSpeedVar_ && model) moveSpeedVar_->value = WalkSpeed(*model);
    graph_->Tick(dt);
    if (!self || !graph_) return;
    graph_->LateUpdate(dt);
    if (!self) return;
  }
  // Body motions step with the battle, after the graph that starts them.
  model = UnitModel();
  if (model && model->attackMotionData) {
    model->attackMotionData->Step(dt);
    if (!self) return;
    model = UnitModel();
  }
  if (model && model->slingData) model->slingData->FixedStep(dt);
}

void GameUnit::OnStartBehaviour() {
  if (!graph_) return;
  Blackboard& board = graph_->GetBlackboard();
  // Each life starts from the graph's declared values: nothing of an earlier
  // life's run (its target, its clocks) carries over.
  if (std::shared_ptr<const GraphAsset> asset = UnitGraphs::Get().Load(graphName_))
    for (const VariableDef& v : asset->Variables()) board.Declare(v.name, v.value);
  defaultMoveSpeed_ = board.Get<float>("moveSpeed", 0);
  // The unit's own numbers the graph compares against; a row lacking one
  // keeps the graph's default (the content test names such rows).
  if (GameUnitModel* model = UnitModel()) {
    if (board.Has("attackRange") && model->AttackRange() > 0)
      board.Set("attackRange", model->AttackRange() + model->Radius());
    if (board.Has("moveSpeed")) board.Set("moveSpeed", WalkSpeed(*model));
  }
  graph_->Start();
}

float GameUnit::WalkSpeed(const GameUnitModel& model) const {
  float speed = model.MoveSpeed();
  return speed > 0 ? speed : defaultMoveSpeed_;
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
