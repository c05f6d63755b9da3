/*
 * Plays a castle's side by cycling through three states. Ready waits a short random time, then for
 * enough MP or a threat to the castle. Select picks a slot and a kind of target. Shot presses that
 * slot, drags for its duration and releases on the way out, back to Ready. Select hands its
 * decision over through CurrentController and actionType on the owner, so it has to run before
 * Shot.
 */
#include "battle/flow/ai/castle_ai_states.h"

#include <algorithm>
#include <cmath>

#include "app/reference.h"
#include "battle/flow/ai/castle_ai_slot.h"
#include "battle/flow/ai/castle_ai_units.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_unit.h"
#include "battle/units/player_data.h"
#include "battle/units/unit_character.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/table_action.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_2d.h"
#include "foundation/collection_extensions.h"
#include "foundation/util_chance.h"
#include "foundation/util_geometry.h"

namespace qm {

namespace {

// Rolls share one stream, so adding or removing one shifts the results of those that follow.
Random& Battle() { return Util::Rng(RandomStream::Battle); }

bool IsPassTime(float start, float duration) { return CastleAITime() - start > duration; }

float CastleMP(eTeamType team) {
  DungeonData* battle = Data::Game().GetDungeonData();
  return battle ? battle->GetCastleMP(team) : 0.f;
}

// Null for a null actor, for one without a player record and for a record without a row, so
// callers can pass the actor of an empty slot straight in.
const TablePvPActionData* RowOf(const GameActor* actor) {
  const PlayerData* record = actor ? CastleAIUnits::PlayerRecord(*actor) : nullptr;
  return record ? record->TablePvPActionData() : nullptr;
}

// The shot's path meets units of both sides and the player's castle; the
// AI's own castle is behind it.
int PathMask() { return Reference::MASK_MINE() | Reference::MASK_MINE_BOSS() | Reference::MASK_ENEMY(); }

// Left-hand bank angles first, then the right-hand ones; 270 is straight down.
constexpr float kBankAngles[] = {280, 270, 260, 250, 240, 230, 220, 210, 200, 190,
                                 260, 270, 280, 290, 300, 310, 320, 330, 340, 350};

// Distance from the press point at which the straight-path test starts, past
// the card waiting in the slot.
constexpr float kCastOffset = 1.1f;

}  // namespace

// One clock for waits and drag progress. It moves in fixed steps, so calls within the same step
// get the same value.
float CastleAITime() { return float(Engine::Get().time().fixedTime); }

// Base.

void CastleAIState::Init(FiniteStateMachine<DungeonCastleAI>* machine) {
  // Owner must be set before its slots are read. The derived states call this Init first because
  // they take the team from Owner.
  FiniteState::Init(machine);
  Owner = machine->Owner;
  ShotControllers = Owner->AISlots();
}

// Holds the moment of entry, not an amount; the time spent is CastleAITime() minus this.
void CastleAIState::OnEnter() { elapsedTime = CastleAITime(); }

// Lets one call in UpdateFrame() through: with 3, the first two calls return false and the third
// returns true and restarts the count. Entering a state does not reset the count.
bool CastleAIState::IsUpdate() {
  ++curFrame;
  if (UpdateFrame() > float(curFrame)) return false;
  curFrame = 0;
  return true;
}

// Pull gained per world unit of drag: a longest pull of 5 gives 2. A result of 0 means there is no
// slot or no pull, and callers test for it before they divide.
float CastleAIState::MaxSpeed() const {
  return Owner && Owner->CurrentController ? Owner->CurrentController->GetMaxDistance() * 0.4f : 0.f;
}

// Ready.

CastleAIState_Ready::MPStrategy::MPStrategy(eTeamType team) {
  SetTeamType(team);
  changeDuration = 30;
  ReflashMP();
  startTime = CastleAITime();
}

void CastleAIState_Ready::MPStrategy::ReflashMP() {
  static const std::vector<float> kNone;
  const std::vector<float>* weights = TableData::GetDefineValueList("DefineValueList_PVP_MPSTRATEGY_PROBATILITYS");
  int index = Util::Probability01Index(RandomStream::Battle, weights ? *weights : kNone);
  // Index 3 with a roll of 0.5 gives a threshold of 4.5. Index 9 would give 10 or more and is cut
  // to 10.
  readyMP = std::clamp(float(index) + 1 + Battle().Range(0.f, 1.f), 0.f, 10.f);
}

bool CastleAIState_Ready::MPStrategy::IsNextState() const { return readyMP <= CastleMP(teamType); }

// Lets Ready go on without the MP when an opposing unit is targeting this castle and a turret is
// targeting that same unit. Both must hold for one unit; two different units do not add up.
bool CastleAIState_Ready::CastleTargetStrategy::IsNextState() const {
  ActorManager& actors = ActorManager::Instance();
  GameActor* castle = actors.GetMineBossActor(teamType);
  if (!castle) return false;
  const std::vector<GameActor*> turrets = actors.TurretDict.Snapshot();
  for (UnitCharacter* unit : CastleAIUnits::Opposing(teamType)) {
    GameActor* target = unit->Target.Get();
    if (!target) continue;
    const Transform* hit = &target->transform();
    // A hit area stands for its castle.
    if (target->gameObject().CompareTag(Reference::TAG_DAMAGE_RECEIVER) && hit->parent()) hit = hit->parent();
    if (hit != &castle->transform()) continue;
    for (GameActor* turret : turrets)
      if (turret->Target.Get() == unit) return true;
  }
  return false;
}

void CastleAIState_Ready::Init(FiniteStateMachine<DungeonCastleAI>* machine) {
  CastleAIState::Init(machine);
  mpStrategy = std::make_unique<MPStrategy>(Owner->TeamType());
  castleTargetStrategy = std::make_unique<CastleTargetStrategy>();
  castleTargetStrategy->SetTeamType(Owner->TeamType());
}

void CastleAIState_Ready::OnEnter() {
  CastleAIState::OnEnter();
  // Wait and MP threshold are rolled anew at each entry, so the shots do not fall into a steady
  // rhythm.
  duration = Battle().Range(0.5f, 1.5f);
  mpStrategy->ReflashMP();
}

void CastleAIState_Ready::OnUpdate() {
  if (!IsUpdate()) return;
  if (!IsPassTime(elapsedTime, duration)) return;
  // Either reason is enough, but both wait for the delay above. MP is asked first, so the walk
  // over units and turrets runs only while MP is short.
  if (mpStrategy->IsNextState() || castleTargetStrategy->IsNextState()) SetNextState<CastleAIState_Select>();
}

void CastleAIState_Ready::OnExit() {
  mpStrategy->SetNextComplete();
  castleTargetStrategy->SetNextComplete();
  CastleAIState::OnExit();
}

// Select.

void CastleAIState_Select::Init(FiniteStateMachine<DungeonCastleAI>* machine) {
  CastleAIState::Init(machine);
  ConditionData = std::make_unique<CastleAIConditionData>(Owner->TeamType());
}

void CastleAIState_Select::OnEnter() {
  CastleAIState::OnEnter();
  // The slot of the last shot is still set here. Left in place, it would stop the search below
  // before it began and be fired again.
  Owner->CurrentController = nullptr;
}

void CastleAIState_Select::OnUpdate() {
  if (!IsUpdate()) return;
  const int count = int(ShotControllers.size());
  if (count == 0) return;
  auto payable = [](const CastleAISlot* slot) { return slot->IsShotActor() && slot->IsShotCost(); };

  const int start = Battle().Range(0, count);
  for (int i = 0; i < count && !Owner->CurrentController; ++i) {
    // Starts at a random slot and wraps round, so the left one is not favoured: with 2 slots and
    // start 1 the order is 1, then 0.
    CastleAISlot* slot = ShotControllers[size_t((start + i) % count)];
    if (!payable(slot)) continue;
    eAIPvPActionType action = ConditionData->GetActionType(slot->ShotActor());
    if (action == eAIPvPActionType::None) continue;
    Owner->CurrentController = slot;
    Owner->actionType = action;
  }

  // Without this way out, a card whose situation never comes up would be held for good.
  if (!Owner->CurrentController &&
      (IsPassTime(elapsedTime, FallbackSeconds) || CastleMP(Owner->TeamType()) >= FallbackMana)) {
    auto damage = [](const CastleAISlot* slot) {
      const TablePvPActionData* row = RowOf(slot->ShotActor());
      return row && !row->is_mine_target;
    };
    // With a damage card in hand, cards for the AI's own units wait for their situation.
    const bool damageCards = std::any_of(ShotControllers.begin(), ShotControllers.end(), damage);
    // A damage card blocks the others even while it cannot be paid for: if it is too dear and the
    // other slot holds an affordable card for own units, nothing is chosen and the next update
    // tries again.
    CastleAISlot* slot = ListExtensions::Random(RandomStream::Battle, ShotControllers, [&](CastleAISlot* s) {
      return payable(s) && (!damageCards || damage(s));
    });
    if (slot) {
      Owner->CurrentController = slot;
      // None selects no chooser, so the target comes from the fallbacks of CastleAIActionData.
      Owner->actionType = eAIPvPActionType::None;
    }
  }
  if (Owner->CurrentController) SetNextState<CastleAIState_Shot>();
}

// Shot.

void CastleAIState_Shot::Init(FiniteStateMachine<DungeonCastleAI>* machine) {
  CastleAIState::Init(machine);
  ActionData = std::make_unique<CastleAIActionData>(Owner->TeamType());
}

void CastleAIState_Shot::OnEnter() {
  CastleAIState::OnEnter();
  ActionData->OnEnter(Owner->actionType);
  CastleAISlot* slot = Owner->CurrentController;
  Shooter = slot ? slot->ShotActor() : nullptr;
  TablePvPActionData = RowOf(Shooter.Get());
  ActionData->SetPvPActionData(TablePvPActionData);
  // The press lands on the slot's own position: only what a pull from there
  // can launch at is chosen. A slot without a pull launches at nothing, so
  // its rule chooses as it would.
  const Vector3 slotAt = slot ? slot->SlotPosition() : Vector3{};
  if (MaxSpeed() > 0)
    ActionData->SetAimable([this, slotAt](const GameActor& actor) { return IsLaunchable(slotAt, actor.position()); });
  else
    ActionData->SetAimable(nullptr);
  // Comes after the chooser, the row and the filter are set, since the choice depends on all
  // three.
  Target = ActionData->GetTarget();
  // Kept as the aim in case the target dies before the first update.
  if (GameActor* target = Target.Get()) _targetPosition = target->position();
  Owner->OnPointerDown();
  // Rolled once per shot, so the deviation stays the same while the aim is recomputed during the
  // drag.
  randomAddAngle = Battle().Range(0.f, Owner->randomAngle);
  // Read after the press, because it is the press point of the aim in progress. Until here
  // startPosition belongs to the previous shot, which is why the filter above uses the slot's
  // position.
  Vector2 press = slot ? slot->StartPosition() : Vector2{};
  startPosition = {press.x, press.y, 0};
  isCushion = false;
}

void CastleAIState_Shot::OnUpdate() {
  if (!IsUpdate()) return;
  Vector3 drag = ConvertDragPosition(targetPosition());
  // With a duration of 2 seconds, half a second after entry gives 0.25, a quarter of the way from
  // the press point to the full drag.
  float t = std::clamp((CastleAITime() - elapsedTime) / duration, 0.f, 1.f);
  Owner->OnPointerDrag(Vector3::Lerp(startPosition, drag, t));
  // Once the time is up t is already 1, so the drag just sent was the full one and the release
  // launches with it.
  if (IsPassTime(elapsedTime, duration)) SetNextState<CastleAIState_Ready>();
}

// Releasing here rather than in OnUpdate means that leaving the state by another way lets go of
// the slot too.
void CastleAIState_Shot::OnExit() {
  CastleAIState::OnExit();
  Owner->OnPointerUp();
}

GameUnit* CastleAIState_Shot::ShooterUnit() const { return dynamic_cast<GameUnit*>(Shooter.Get()); }
GameUnit* CastleAIState_Shot::TargetUnit() const { return dynamic_cast<GameUnit*>(Target.Get()); }

// Recomputes the aim at each update while the target lives: first a bank if the way is blocked,
// then the lead, then the random angle. Once a bank is found or the target is dead, the last
// stored aim stays.
Vector3 CastleAIState_Shot::targetPosition() {
  GameActor* target = Target.Get();
  if (target && target->IsAlive() && !isCushion) {
    const Vector3 at = target->position();
    const Vector3 aimed = CheckTargetPosition(at);
    const Vector3 point = ConvertAngle(CheckPredictionPosition(aimed));
    if (MaxSpeed() <= 0) {
      _targetPosition = point;
    } else {
      // From the fully adjusted point back to the plain position, the first one the slot would
      // launch at wins. If none would, the previous aim is kept.
      for (Vector3 candidate : {point, aimed, at}) {
        if (!IsLaunchable(startPosition, candidate)) continue;
        _targetPosition = candidate;
        break;
      }
    }
  }
  return _targetPosition;
}

float CastleAIState_Shot::Radius() const {
  GameActor* shooter = Shooter.Get();
  GameActorModel* model = shooter ? shooter->ActorModel() : nullptr;
  return model ? model->Radius() : 0.f;
}

// Only the target's own transform counts; whatever else the cast meets first is in the way.
bool CastleAIState_Shot::IsTargetHit(const RaycastHit2D& hit) const {
  GameActor* target = Target.Get();
  return hit && target && hit.transform() == &target->transform();
}

Vector3 CastleAIState_Shot::CheckTargetPosition(Vector3 target) {
  // A card without a row goes on to the bank test; only a row that rules it out skips it.
  if (TablePvPActionData && !TablePvPActionData->is_cushion) return target;
  Vector3 toward = Vector3Extensions::NormalizeXY(target - startPosition);
  // From a press at (0, 5) towards (0, 0) the test starts at (0, 3.9).
  Vector3 origin = startPosition + toward * kCastOffset;
  float radius = Radius();
  Vector2 from{origin.x, origin.y};
  Vector2 direction = Vector2{target.x - origin.x, target.y - origin.y}.Normalized();
  RaycastHit2D hit = Physics2D::Get().CircleCast(from, radius, direction, kUnlimited, PathMask());
  if (!hit || IsTargetHit(hit)) return target;
  // The first angle that works is taken, so the order of the list decides between several possible
  // banks.
  for (float angle : kBankAngles) {
    Vector3 point;
    if (CheckTarget(angle, origin, radius, point)) {
      isCushion = true;
      return point;
    }
  }
  // No bank reaches the target either, so the shot goes straight despite the obstacle.
  return target;
}

bool CastleAIState_Shot::CheckTarget(float angle, Vector3 origin, float radius, Vector3& point) const {
  float rad = angle * Util::kDegToRad;
  Vector2 direction{std::cos(rad), std::sin(rad)};
  Physics2D& physics = Physics2D::Get();
  RaycastHit2D wall =
      physics.CircleCast({origin.x, origin.y}, radius, direction, kUnlimited, Reference::MASK_WALLSIDE());
  if (!wall) return false;
  // Mirrors the direction at the wall: (0.6, -0.8) against a normal of (-1, 0) becomes (-0.6,
  // -0.8).
  Vector2 reflected = direction - wall.normal * (2 * Vector2::Dot(direction, wall.normal));
  RaycastHit2D bounce = physics.CircleCast(wall.point, radius, reflected, kUnlimited, PathMask());
  if (!IsTargetHit(bounce)) return false;
  // The aim is the contact point on the wall, not the target; the bounce does the rest.
  point = {wall.point.x, wall.point.y, 0};
  return true;
}

// Leads a moving target by its velocity over the flight time: 10 units away at speed 5 takes 2
// seconds, so a velocity of (1, 0) moves the aim 2 to the right. A target that is not a GameUnit
// gets no lead.
Vector3 CastleAIState_Shot::CheckPredictionPosition(Vector3 point) const {
  if (!TablePvPActionData || !TablePvPActionData->is_prediction_shot) return point;
  GameUnit* unit = TargetUnit();
  // Without a pull per unit of drag there is no flight time to lead by.
  float speed = MaxSpeed();
  if (!unit || speed <= 0) return point;
  float t = Vector3::Distance(point, startPosition) / speed;
  return point + unit->Velocity() * t;
}

Vector3 CastleAIState_Shot::ConvertAngle(Vector3 point) const {
  if (std::fabs(randomAddAngle) < 1e-5f) return point;
  float phi = Util::Vector3AngleWith360(Vector3::Right(), point);
  float rad = (phi + randomAddAngle) * Util::kDegToRad;
  float length = Vector3{point.x, point.y, 0}.Magnitude();
  return {length * std::cos(rad), length * std::sin(rad), 0};
}

Vector3 CastleAIState_Shot::ConvertDragPosition(Vector3 aim) const {
  if (!Owner->CurrentController) return {};
  return DragPoint(startPosition, aim);
}

// The finger moves away from the aim. Dividing by the speed cancels the slot's own multiplication:
// press (0, 5), aim (0, -5), speed 2 and rate 0 give (0, 10), a drag of 5 that becomes a pull of
// 10. A rate of 0.2 makes both a fifth longer.
Vector3 CastleAIState_Shot::DragPoint(Vector3 press, Vector3 aim) const {
  // A slot without a pull cannot be aimed: the finger stays on the press point.
  float speed = MaxSpeed();
  if (speed <= 0) return press;
  float rate = TablePvPActionData ? TablePvPActionData->pvp_shot_addforce_rate : 0.f;
  return press - (aim - press) * ((1 + rate) / speed);
}

// Must stay in step with the slot's conversion, or IsLaunchable would judge a pull other than the
// one released.
Vector2 CastleAIState_Shot::FinalPull(Vector3 press, Vector3 aim) const {
  CastleAISlot* slot = Owner->CurrentController;
  if (!slot) return {};
  // As the slot turns a drag offset into a pull: x max distance x 0.4, clamped.
  const Vector3 drag = DragPoint(press, aim);
  const float max = slot->GetMaxDistance();
  Vector2 pull = Vector2{drag.x - press.x, drag.y - press.y} * MaxSpeed();
  const float length = pull.Magnitude();
  // Shortens without turning: a pull of (0, 10) with a maximum of 5 becomes (0, 5).
  return length > max && length > 0 ? pull * (max / length) : pull;
}

// Judges the pull at the end of the drag, not the shorter ones on the way there.
bool CastleAIState_Shot::IsLaunchable(Vector3 press, Vector3 aim) const {
  CastleAISlot* slot = Owner->CurrentController;
  return slot && slot->IsShotControll(FinalPull(press, aim));
}

}  // namespace qm
