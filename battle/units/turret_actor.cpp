#include "battle/units/turret_actor.h"

#include "app/pool_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/owned_record.h"
#include "battle/units/base_action.h"
#include "battle/units/battle_types.h"
#include "battle/units/combat.h"
#include "battle/units/game_unit.h"
#include "battle/units/unit_graphs.h"
#include "data/table_action.h"
#include "engine/assets/fields.h"
#include "engine/behaviour/behaviour_graph.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "foundation/event_message.h"
#include "foundation/event_name.h"

namespace qm {
namespace {

// Farther than any field: the first unit taken always beats it.
constexpr float kNoDistance = 9999;

}  // namespace

TurretActor::TurretActor() = default;
TurretActor::~TurretActor() = default;

bool TurretActor::LoadFields(const Fields& fields) {
  graphName_ = fields.String("graph", graphName_);
  return true;
}

void TurretActor::Awake() {
  if (!TransformArea) TransformArea = transform().Find("TransformArea");
}

void TurretActor::MakeGraph() {
  if (graph_ || graphName_.empty()) return;
  std::shared_ptr<const GraphAsset> asset = UnitGraphs::Get().Load(graphName_);
  if (!asset) return;  // the turret stands idle; the failure is logged with its file and node
  Agents agents;
  agents.Add<GameActor>(this);
  graph_ = std::make_unique<BehaviourGraph>(asset, agents);
}

void TurretActor::OnEnter(std::unique_ptr<TurretData> data) { EnterWithRecord(*this, std::move(data)); }

void TurretActor::OnEnter(ActorData& data) {
  OnStopBehaviour();
  Target.Reset();
  if (!View)
    if (Pool* pool = PoolManager::ActorPool()) View = pool->Spawn<TurretActorView>(ViewSpawnName, &transform());
  GameActor::OnEnter(data);
  // Hits never look for turrets; the layer only keeps them out of queries.
  if (TurretActorModel* model = Model()) SetLayer(model->MyLayer());
  entered_ = true;
  ActorManager::Instance().AddTurret(data.Guid, *this);
  MakeGraph();
  OnStartBehaviour();
  if (TurretActorView* view = View.Get()) view->AnimationActorReceiver = this;
}

void TurretActor::OnExit() {
  OnStopBehaviour();
  // The map holds the running battle's turrets only: a pooled turret comes
  // back under a new guid.
  if (TurretActorModel* model = Model(); model && entered_) ActorManager::Instance().RemoveTurret(model->Guid());
  entered_ = false;
  Target.Reset();
  // The view was spawned for this entry; left under the turret it would stay
  // spawned, and the next entry spawns another.
  if (TurretActorView* view = View.Get())
    if (Pool* pool = PoolManager::ActorPool()) pool->Despawn(view->gameObject());
  GameActor::OnExit();
  View.Reset();
}

void TurretActor::OnStartBehaviour() {
  if (!graph_) return;
  TurretActorModel* model = Model();
  Blackboard& board = graph_->GetBlackboard();
  if (model && model->AttackSpeed() > 0 && board.Has("attackSpeed")) board.Set("attackSpeed", model->AttackSpeed());
  graph_->Start();
}

void TurretActor::OnStopBehaviour() {
  if (graph_) graph_->Stop(true);
}

void TurretActor::FixedUpdate() {
  if (!entered_) return;
  float dt = float(Engine::Get().time().fixedDeltaTime);
  Ref<TurretActor> self(this);
  if (TurretActorView* view = View.Get()) {
    view->StepAnimation(dt);
    if (!self) return;
    view->StepSortOrder();
  }
  if (graph_ && graph_->IsRunning()) {
    graph_->Tick(dt);
    if (!self || !graph_) return;
    graph_->LateUpdate(dt);
    if (!self) return;
  }
  GameActor* target = Target.Get();
  TurretActorView* view = View.Get();
  if (target && target->IsAlive() && view) view->UpdateTarget(*target);
}

void TurretActor::ReflashTarget(eActionActuationType type) {
  TurretActorModel* model = Model();
  const TableActionData* row = model ? model->GetTableActionData(type) : nullptr;
  Transform* area = TransformArea.Get();
  if (!row || !area) return;
  Vector3 centre = area->position();
  Vector3 size = area->localScale();
  std::vector<Collider2D*> found = Physics2D::Get().OverlapBoxAll({centre.x, centre.y}, {size.x, size.y}, 0,
                                                                  battle::TargetMask(row, model->TeamType()));
  // The priority floor only rises and the best distance is never reset, so
  // a farther unit of higher priority does not displace a nearer one taken.
  float floor = 0;
  float best = kNoDistance;
  GameUnit* candidate = nullptr;
  Vector2 here = battle::XY(position());
  for (Collider2D* col : found) {
    if (!col || !Combat::CanCollider(eTargetDetailType::SelfEqualIgnore, &transform(), *col)) continue;
    auto* unit = col->gameObject().GetComponent<GameUnit>();
    GameUnitModel* unitModel = unit ? unit->UnitModel() : nullptr;
    if (!unitModel || unitModel->IsGhost()) continue;
    float priority = unitModel->AggroPriority();
    if (priority < floor) continue;
    floor = priority;
    float distance = Vector2::Distance(here, battle::XY(unit->position()));
    if (distance < best) {
      candidate = unit;
      best = distance;
    }
  }
  Target = candidate;
}

void TurretActor::OnEvent(EventMessage& msg, bool isAutoRemove) {
  if (msg.Msg == EventName::OnAttack) OnAttack();
  GameActor::OnEvent(msg, isAutoRemove);
}

void TurretActor::OnAttack() {
  GameActor* target = Target.Get();
  TurretActorModel* model = Model();
  const TableActionData* row = model ? model->TableActionData_Normal() : nullptr;
  if (!target || !target->IsAlive() || !row || !model->GetActorData()) return;
  auto affect = std::make_shared<AffectData>(this, row->Key, model->GetActorData()->Ability, eStatType::Atk);
  BaseAction::CreateAction(affect, transform(), target->position());
}

}  // namespace qm
