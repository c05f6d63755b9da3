/*
 * Runs the slide of a launched unit in fixed steps. TaskStart marks the unit, TaskStep casts a
 * circle ahead, passes what it meets to the crash methods, bounces off the first reflecting hit
 * and then moves, and TaskStop puts layer, avoidance and tag back. Direction, speed and time left
 * live in the unit's model, so a crash or a hop steers the slide by writing there. The kinds
 * differ in their masks and in what they override around this shared path. The unit is held by a
 * Ref and looked up again, because a hit can end it in the middle of a step.
 */
#include "battle/units/sling_data.h"

#include <algorithm>
#include <cmath>

#include "app/reference.h"
#include "battle/units/affect_data.h"
#include "battle/units/battle_fx.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_unit.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/unit_view.h"
#include "data/table_action.h"
#include "engine/physics/collider_2d.h"
#include "foundation/event_message.h"

namespace qm {
namespace {

constexpr int kMedium = 2;

void SetAvoidance(GameUnit& unit, int quality) {
  if (NavAgent2D* agent = unit.AIPath()) agent->SetObstacleAvoidanceType(quality);
}

GameActor* ActorOn(const RaycastHit2D& hit) {
  return hit.collider ? hit.collider->gameObject().GetComponent<GameActor>() : nullptr;
}

}  // namespace

// The cast mask leaves out one end wall: the bottom one for most units, the top one for the enemy
// team. SeCheckLayer adds both later. Walls are in no crash mask, so meeting one leads to
// OnNotCrash.
SlingData::SlingData(GameUnit& u) : unit(&u) {
  using namespace Reference;
  _rayCheckLayerMask = MASK_MINE() | MASK_ENEMY() | MASK_ENEMY_BOSS() | MASK_OBSTACLE() | MASK_WALLSIDE() | MASK_WALLTOP();
  _crashCheckLayerMask = MASK_MINE() | MASK_ENEMY() | MASK_ENEMY_BOSS() | MASK_OBSTACLE();
  GameUnitModel* model = u.UnitModel();
  if (model && model->TeamType() == eTeamType::Enemy) {
    _rayCheckLayerMask = MASK_MINE() | MASK_ENEMY() | MASK_MINE_BOSS() | MASK_OBSTACLE() | MASK_WALLSIDE() | MASK_WALLBOTTOM();
    _crashCheckLayerMask = MASK_MINE() | MASK_ENEMY() | MASK_MINE_BOSS() | MASK_OBSTACLE();
  }
}

// The result is written back, so SetRayCheckLayerMask cannot drop a wall that SeCheckLayer has
// fixed: it returns at the next read.
int SlingData::rayCheckLayerMask() {
  _rayCheckLayerMask |= _rayCheckFixedLayerMask;
  return _rayCheckLayerMask;
}

void SlingData::OnEnter() {
  if (GameUnit* u = unit.Get()) u->gameObject().SetTag(std::string(IsShot ? Reference::TAG_SLINGSHOT : Reference::TAG_SLING));
}

void SlingData::TurnBack() {
  GameUnit* u = unit.Get();
  GameUnitView* view = u ? u->UnitView() : nullptr;
  if (!view || view->spriteAngle == 0) return;
  float from = view->spriteAngle;
  float elapsed = 0;
  Ref<GameUnit> ref = unit;
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &u->gameObject();
  options.tag = "SlingTurnBack";
  Engine::Get().tasks().StartLoop(
      [this, ref, from, elapsed]() mutable -> Wait {
        GameUnit* self = ref.Get();
        // The loop can outlive this slide. The captured ref is used to find the unit, and no
        // member is touched until the model is known to still hold this very object.
        if (!self || !self->UnitModel() || self->UnitModel()->slingData.get() != this) return Wait::Done();
        elapsed += float(Engine::Get().time().unscaledDeltaTime);
        if (elapsed >= 0.3f) {
          Rotate(0);
          return Wait::Done();
        }
        // Linear over 0.3 s of unscaled time: from 90 degrees, 0.1 s in gives 60. The angle is not
        // wrapped, so a unit that spun to 450 unwinds the full turn as well.
        Rotate(from * (1 - elapsed / 0.3f));
        return Wait::Frame();
      },
      options);
}

void SlingData::OnEnd() {
  IsShot = false;
  GameUnit* u = unit.Get();
  if (!u) return;
  if (IsRotate()) TurnBack();
  if (GameUnitModel* model = u->UnitModel()) u->gameObject().SetTag(model->Key());
  u->SetSortLayer("Character");
  SetAvoidance(*u, kMedium);
}

void SlingData::OnMove(float deltaTime) {
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return;
  model->SlingDirection.z = 0;
  u->SetPosition(u->position() + model->SlingDirection * (model->SlingMoveSpeed() * deltaTime));
  // Counted down after the move; TaskStep tests the value at the start of its next run.
  model->SlingMoveDuration -= deltaTime;
  if (IsShot && IsRotate())
    if (GameUnitView* view = u->UnitView()) view->spriteAngle += 360 * deltaTime;
  float y = u->position().y;
  // A unit on another layer gets its own back only once it is alive and inside this band, both
  // ends included.
  if (u->layer() != model->MyLayer() && u->IsAlive() && y >= -5.63f && y <= 5.03f) {
    u->SetLayer(model->MyLayer());
    SetAvoidance(*u, kMedium);
  }
}

// Needs a live unit with a model and a hit with a collider; the callers and IsCrash see to that.
// Only a unit now on the LAYER_MINE layer deals damage here. On that layer the result is true even
// when the object has no receiver.
bool SlingData::CrashReceiver(const RaycastHit2D& hit) {
  GameUnit* u = unit.Get();
  GameUnitModel* model = u->UnitModel();
  if (model->MyLayer() != Reference::LAYER_MINE()) return false;
  if (IDamageable* receiver = hit.collider->gameObject().GetComponent<IDamageable>()) {
    const TableActionData* row = model->TableActionData_SlingAttack();
    AffectData affect(u, row ? row->Key : std::string(), model->GetActorData()->Ability, eStatType::Atk);
    receiver->OnAffect(u->transform(), affect);
  }
  return true;
}

bool SlingData::OnCrash(const RaycastHit2D& hit, int hitLayer) {
  if (!IsShot) return false;
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return false;
  // The target mask below decides only about the slow-down; OnSlideHit goes to whatever actor was
  // met, with the unit vector from this unit's centre to the contact point.
  if (GameActor* actor = ActorOn(hit)) {
    int mask = battle::TargetMask(model->TableActionData_SlingAttack(), model->TeamType());
    if (battle::InMask(mask, hitLayer) && crashCount >= maxCrashCount) u->OnSlowSlingSpeed(0.3f);
    Vector3 direction = battle::XY0(battle::Normalized(hit.point - battle::XY(u->position())));
    actor->OnSlideHit(*u, direction);
    return true;
  }
  return CrashReceiver(hit);
}

void SlingData::OnNotCrash() {
  if (IsShot) battle::PlaySound("Sound_SFX_Action_9");
}

bool SlingData::IsReflact(const RaycastHit2D&, int hitLayer) { return battle::InMask(refectLayerMask(), hitLayer); }

void SlingData::OnReflact(const RaycastHit2D& hit) {
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return;
  Vector3 v = model->SlingDirection;
  Vector3 n{hit.normal.x, hit.normal.y, 0};
  float d = v.x * n.x + v.y * n.y;
  // Mirrors the direction on the surface: (0.6, 0.8) against normal (0, -1) has d = -0.8 and
  // becomes (0.6, -0.8). Normalizing keeps rounding from changing the speed over many bounces.
  model->SlingDirection = battle::NormalizeXY({v.x - 2 * d * n.x, v.y - 2 * d * n.y, 0});
  // Sets the centre just clear of the surface. With radius 0.5 it stands 0.52 away, while the next
  // cast uses 0.5001 and so does not start inside the same surface.
  Vector2 p = hit.point + hit.normal * (model->Radius() + 0.02f);
  u->SetPosition({p.x, p.y, 0});
}

std::vector<RaycastHit2D> SlingData::GetHits(float deltaTime) {
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return {};
  Vector2 dir = battle::XY(model->SlingDirection);
  // Looks two steps ahead: speed 10 and a step of 0.02 s move 0.2 but cast 0.4, so a surface is
  // met before the unit reaches it.
  float distance = std::max(0.f, model->SlingMoveSpeed() * deltaTime * 2);
  if (dir.x == 0 && dir.y == 0) distance = 0;
  return Physics2D::Get().CircleCastAll(battle::XY(u->position()), model->Radius() + 0.0001f, dir, distance,
                                        rayCheckLayerMask());
}

// The cast starts at the unit's own centre, so its own collider can be among the hits and must be
// skipped.
bool SlingData::IsCrash(const RaycastHit2D& hit) {
  GameUnit* u = unit.Get();
  return hit.collider && u && &hit.collider->transform() != &u->transform();
}

// The first crash of any sort makes both end walls part of every later cast and takes the Ready
// area from the agent. The fixed mask remembers this, so further calls change nothing.
void SlingData::SeCheckLayer() {
  GameUnit* u = unit.Get();
  if (!u) return;
  for (int mask : {Reference::MASK_WALLBOTTOM(), Reference::MASK_WALLTOP()}) {
    if (_rayCheckFixedLayerMask & mask) continue;
    _rayCheckFixedLayerMask |= mask;
    if (NavAgent2D* agent = u->AIPath()) agent->SetAreaMask(agent->areaMask() & ~NavMeshAreaFlag::Ready);
    u->SetSortLayer("Character");
  }
}

void SlingData::MonsterSlideEnd() {
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return;
  u->gameObject().SetTag(model->Key());
  if (NavAgent2D* agent = u->AIPath()) agent->SetAvoidancePriority(model->AvoidancePriorlity());
  SetRayCheckLayerMask(rayCheckLayerMask() | Reference::MASK_ENEMY_BOSS() | Reference::MASK_WALLTOP());
}

void SlingData::Rotate(float angle) {
  GameUnit* u = unit.Get();
  if (!u || !u->IsAlive()) return;
  if (GameUnitView* view = u->UnitView()) view->spriteAngle = angle;
}

void SlingData::TaskStart() {
  GameUnit* u = unit.Get();
  if (!u || !u->UnitView()) return;
  u->UnitView()->SetDustEffect(true);
  OnEnter();
}

bool SlingData::TaskStep(float deltaTime) {
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return true;
  // Read before the hits and the move, so the step that uses up the time is not the last. With
  // 0.03 s left and steps of 0.02 s, the time goes to 0.01, then -0.01, and the third step moves
  // once more and reports the end.
  bool ended = model->SlingMoveDuration < 0;
  std::vector<RaycastHit2D> hits = GetHits(deltaTime);
  for (const RaycastHit2D& hit : hits) {
    if (!IsCrash(hit)) continue;
    SeCheckLayer();
    int hitLayer = hit.collider->gameObject().layer();
    if (battle::InMask(crashCheckLayerMask(), hitLayer)) OnCrash(hit, hitLayer);
    else OnNotCrash();
    // A crash may end the unit (its pool object comes back later).
    if (!unit.Get()) return true;
    if (IsReflact(hit, hitLayer)) {
      OnReflact(hit);
      // The remaining hits were cast along the old direction. Hits that do not reflect let the
      // loop go on, so a piercing slide can crash into several targets in one step.
      break;
    }
  }
  OnMove(deltaTime);
  return ended;
}

void SlingData::TaskStop() {
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return;
  // A dying unit keeps the layer its death gave it.
  if (!u->IsDying()) u->SetLayer(model->MyLayer());
  SetAvoidance(*u, kMedium);
  model->slingMoveSpeed = 0;
  // OnEnd clears IsShot, so it is saved first. The event goes out after OnEnd, when tag, sort
  // layer and avoidance are already restored.
  bool wasShot = IsShot;
  OnEnd();
  if (wasShot && u->IsAlive()) {
    MessageHandle msg = EventMessageManager::CreateMessage("OnUnitSlingEnd");
    u->OnEvent(*msg, true);
  }
  if (GameUnitView* view = u->UnitView()) view->SetDustEffect(false);
}

// The slow-down is applied before the hit itself and does not ask for IsShot, while the base
// ignores a slide that was not shot.
bool SlingStop::OnCrash(const RaycastHit2D& hit, int hitLayer) {
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (model && battle::InMask(battle::SlingTargetMask(model->TableActionData_SlingAttack(), model->TeamType()), hitLayer))
    u->OnSlowSlingSpeed(0.1f);
  return SlingData::OnCrash(hit, hitLayer);
}

// Ordinary units are not in this mask, so the slide crashes into them and keeps its direction.
int SlingPenetrate::refectLayerMask() { return Reference::MASK_ENEMY_BOSS() | Reference::MASK_WALL(); }

void SlingPenetrate::OnEnter() {
  SlingData::OnEnter();
  if (GameUnit* u = unit.Get())
    if (NavAgent2D* agent = u->AIPath()) agent->SetAvoidancePriority(1);
}

void SlingPenetrate::OnEnd() {
  SlingData::OnEnd();
  // Cleared so that a later slide with this object can hit the same targets at once.
  targetDict.clear();
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  NavAgent2D* agent = u ? u->AIPath() : nullptr;
  if (!model || !agent) return;
  agent->SetAreaMask(agent->areaMask() & ~NavMeshAreaFlag::Ready);
  agent->SetAvoidancePriority(model->AvoidancePriorlity());
}

bool SlingPenetrate::OnCrash(const RaycastHit2D& hit, int) {
  Transform& t = hit.collider->transform();
  int key = t.gameObject().GetInstanceID();
  // A damage receiver is counted under its parent's id, so receivers below one parent share a
  // single waiting time.
  if (t.gameObject().tag() == Reference::TAG_DAMAGE_RECEIVER && t.parent()) key = t.parent()->gameObject().GetInstanceID();
  auto it = targetDict.find(key);
  float now = battle::Now();
  // A target not hit yet is always taken, also in a battle's first half second.
  if (it != targetDict.end() && !(now - it->second > 0.5f)) return false;
  if (!OnPenetrateCrash(hit)) return false;
  targetDict[key] = now;
  return true;
}

bool SlingPenetrate::OnPenetrateCrash(const RaycastHit2D& hit) {
  if (!IsShot) return false;
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return false;
  GameActor* actor = ActorOn(hit);
  if (!actor) {
    CrashReceiver(hit);
    return true;
  }
  if (crashCount >= maxCrashCount) u->OnSlowSlingSpeed(0.3f);
  Vector2 d = hit.point - battle::XY(u->position());
  Vector2 s = battle::XY(model->SlingDirection);
  // Counterclockwise angle from the slide direction to the contact, in degrees. Sliding along (0,
  // 1) with the contact at (0.5, 0.5) gives -45, which the next line turns into 315.
  float alpha = std::atan2(s.x * d.y - s.y * d.x, s.x * d.x + s.y * d.y) * 57.29578f;
  if (alpha < 0) alpha += 360;
  float theta = alpha < 90 ? 0 : std::max(alpha, 180.f);
  Vector2 n = battle::Normalized(d);
  float r = theta * 0.017453292f;
  Vector3 push = battle::XY0(battle::Normalized({n.x + std::cos(r), n.y + std::sin(r)}));
  actor->OnSlideHit(*u, push);
  return true;
}

bool SlingKiting::OnCrash(const RaycastHit2D& hit, int hitLayer) {
  // The base runs first, so the target takes its hit before the hop begins.
  bool taken = SlingData::OnCrash(hit, hitLayer);
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (IsShot && model &&
      battle::InMask(battle::SlingTargetMask(model->TableActionData_SlingAttack(), model->TeamType()), hitLayer))
    OnKiting();
  return taken;
}

void SlingKiting::OnKiting() {
  if (isKiting) return;
  GameUnit* u = unit.Get();
  GameUnitModel* model = u ? u->UnitModel() : nullptr;
  if (!model) return;
  // OnMove does nothing during the hop, so this time stands still above 0 and keeps the slide task
  // running until FixedStep sets it to 0.
  model->SlingMoveDuration = 0.1f;
  isKiting = true;
  if (IsRotate()) TurnBack();
  hop_ = Hop{};
}

// One fixed step of the hop; the first one sets it up.
void SlingKiting::FixedStep(float deltaTime) {
  if (!isKiting) return;
  GameUnit* self = unit.Get();
  GameUnitModel* m = self ? self->UnitModel() : nullptr;
  if (!m) return;
  Hop* hop = &hop_;
  if (!hop->setUp) {
    hop->setUp = true;
    // On this layer casts for units miss it; the end of the hop gives the own layer back.
    self->SetLayer(Reference::LAYER_IGNORERAYCAST());
    SetAvoidance(*self, 0);
    self->SetAddSortOrder(100);
    bool enemy = m->TeamType() == eTeamType::Enemy;
    Vector2 dir = enemy ? Vector2{0, 1} : Vector2{0, -1};
    int wall = enemy ? Reference::MASK_WALLTOP() : Reference::MASK_WALLBOTTOM();
    RaycastHit2D hit = Physics2D::Get().Raycast(battle::XY(self->position()), dir, kUnlimited, wall);
    // No wall found counts as 4 units of room, which allows the full hop of 3. A wall 2.5 away
    // allows 1.5.
    float room = hit ? hit.distance : 4.f;
    // Never forward: with under 1 unit of room the hop stays put.
    float h = std::max(0.f, std::min(3.f, room - 1));
    hop->start = self->position();
    hop->arrive = hop->start + battle::XY0(dir * h);
    hop->curve = hop->start + (hop->arrive - hop->start) * 0.5f + Vector3{0, 0, -2};
  }
  if (hop->elapsed >= hop->duration) {
    self->SetLayer(m->MyLayer());
    // Zero is not below 0, so TaskStep still runs one ordinary step and reports the end on the one
    // after, unless a new crash starts another hop.
    m->SlingMoveDuration = 0;
    self->SetAddSortOrder(0);
    SetAvoidance(*self, kMedium);
    self->transform().SetLocalScale({1, 1, 1});
    isKiting = false;
    return;
  }
  float t = hop->elapsed / hop->duration;
  // Quadratic curve through a raised middle point. Its z never reaches the position and only sets
  // the size: starting from z 0, halfway gives z = -1 and scale 2.
  Vector3 p = hop->start * ((1 - t) * (1 - t)) + hop->curve * (2 * (1 - t) * t) + hop->arrive * (t * t);
  self->SetPosition({p.x, p.y, 0});
  float s = 1 + std::fabs(p.z);
  self->transform().SetLocalScale({s, s, s});
  hop->elapsed += deltaTime;
}

SlingStop_Monster::SlingStop_Monster(GameUnit& u) : SlingStop(u) {
  using namespace Reference;
  // Replaces the masks the base constructor chose by team; this cast finds no boss and no
  // obstacle.
  _rayCheckLayerMask = MASK_MINE() | MASK_ENEMY() | MASK_WALLSIDE() | MASK_WALLBOTTOM();
  _crashCheckLayerMask = MASK_MINE() | MASK_ENEMY() | MASK_OBSTACLE();
}

void SlingStop_Monster::OnEnter() {
  SlingStop::OnEnter();
  if (GameUnit* u = unit.Get())
    if (NavAgent2D* agent = u->AIPath()) agent->SetAvoidancePriority(1);
}

// The widening must follow the base end. It stays in the stored mask, so another slide with this
// object would also meet the enemy boss and the top wall.
void SlingStop_Monster::OnEnd() {
  SlingStop::OnEnd();
  MonsterSlideEnd();
}

SlingPenetrate_Monster::SlingPenetrate_Monster(GameUnit& u) : SlingPenetrate(u) {
  using namespace Reference;
  // Fellow enemies are not in the cast, so this kind slides through them without a crash.
  _rayCheckLayerMask = MASK_MINE() | MASK_WALLSIDE() | MASK_WALLBOTTOM();
  _crashCheckLayerMask = MASK_MINE() | MASK_OBSTACLE();
}

// Walls alone turn it back. The boss layer that MonsterSlideEnd adds to the cast is not here, so
// it is pierced.
int SlingPenetrate_Monster::refectLayerMask() {
  return Reference::MASK_WALLSIDE() | Reference::MASK_WALLBOTTOM() | Reference::MASK_WALLTOP();
}

void SlingPenetrate_Monster::OnEnd() {
  SlingPenetrate::OnEnd();
  MonsterSlideEnd();
}

}  // namespace qm
