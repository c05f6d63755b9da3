#include "battle/flow/aiming/indicator.h"

#include "app/pool_manager.h"
#include "app/reference.h"
#include "engine/physics/collider_2d.h"

namespace qm {

// --- IndicatorController ---------------------------------------------------

void IndicatorController::OnEnter(std::string_view indicatorName) {
  if (!Model) Model = std::make_unique<IndicatorModel>();
  // The model outlives the card, so the previous card's marker name, scaling flag and sort order
  // must be cleared before the view sees it.
  Model->Initialize();
  if (!View) {
    if (Pool* pool = PoolManager::EffectPool()) View = pool->SpawnRef<IndicatorView>(indicatorName);
  }
  // Without a pool or a spawned view the reference stays empty, and the line then accepts its
  // settings but shows nothing.
  if (IndicatorView* view = View.Get()) view->OnEnter(*Model);
}

void IndicatorController::OnExit() {
  if (IndicatorView* view = View.Get()) {
    // The view drops its model pointer before it is pooled, so a draw on an idle view returns
    // early instead of reading this controller's model.
    view->OnExit();
    if (Pool* pool = PoolManager::EffectPool()) pool->Despawn(*view);
  }
  // OnEnter spawns only into an empty reference, so keeping the old one would leave the next card
  // tied to a view already given back.
  View.Reset();
}

void IndicatorController::OnActive() {
  if (IndicatorView* view = View.Get()) view->gameObject().SetActive(true);
}

void IndicatorController::OnInactive() {
  if (IndicatorView* view = View.Get()) view->gameObject().SetActive(false);
}

void IndicatorController::SetPosition(Vector3 start, Vector3 dest) {
  if (!Model) return;
  Model->startPosition = start;
  Model->destPosition = dest;
}

void IndicatorController::SetInverse(bool isInverse) {
  if (Model) Model->isInverse = isInverse;
}
void IndicatorController::SetDestActive(bool isActive) {
  if (Model) Model->isDestActive = isActive;
}
void IndicatorController::SetDestSpriteName(std::string_view name) {
  // Copied into an owned string, so the caller's text need not outlive the call.
  if (Model) Model->destSpriteName = std::string(name);
}
void IndicatorController::SetRangeType(eShotRangeType type) {
  if (Model) Model->rangeType = type;
}
void IndicatorController::SetRectangle(Vector2 rectangle) {
  if (Model) Model->rectangle = rectangle;
}
void IndicatorController::SetRadius(float radius) {
  if (Model) Model->radius = radius;
}
void IndicatorController::SetDestSpriteScale(bool isScale) {
  if (Model) Model->isDestSpriteScale = isScale;
}
void IndicatorController::SetLineSortOrder(int order) {
  if (Model) Model->lineSortOrder = order;
}

void IndicatorController::OnDraw() {
  if (IndicatorView* view = View.Get()) view->OnDraw();
}

// --- Indicator -------------------------------------------------------------

Indicator::Indicator()
    : tarketMask(Reference::MASK_WALLSIDE() | Reference::MASK_WALLTOP() | Reference::MASK_OBSTACLE() |
                 Reference::MASK_MINE() | Reference::MASK_ENEMY() | Reference::MASK_ENEMY_BOSS()) {}

// The mirroring moves bits rather than adding them: a source bit is cleared as its counterpart is
// set. The default mask thus becomes side walls, bottom wall, obstacles, player units and player
// boss. A repeated call finds the source bits gone and returns the same mask, so it can run on
// each aiming frame.
int32_t Indicator::TargetMask() {
  if (teamType != eTeamType::Enemy) return tarketMask;
  auto swap = [this](int32_t from, int32_t to) {
    if ((tarketMask & from) == 0) return;
    tarketMask = (tarketMask & ~from) | to;
  };
  swap(Reference::MASK_WALLTOP(), Reference::MASK_WALLBOTTOM());
  swap(Reference::MASK_ENEMY(), Reference::MASK_MINE());
  swap(Reference::MASK_ENEMY_BOSS(), Reference::MASK_MINE_BOSS());
  return tarketMask;
}

// For teams other than Mine this records the team and makes no lines. Otherwise controllers are
// added up to count and existing ones are reused. With count 2 and one controller present, the
// first is entered again and a second is appended.
void Indicator::OnEnter(eTeamType team, int count) {
  teamType = team;
  if (!IsMine()) return;
  for (int i = 0; i < count; ++i) {
    if (i >= int(contorllerList.size())) contorllerList.push_back(std::make_unique<IndicatorController>());
    IndicatorController& line = *contorllerList[size_t(i)];
    line.OnEnter(LineName());
    // A line stays hidden until a draw activates it, so nothing appears between mounting the card
    // and the first aiming frame.
    line.OnInactive();
  }
}

Indicator& Indicator::SetHit(const RaycastHit2D& value) {
  hit = value;
  return *this;
}
Indicator& Indicator::SetRadius(float value) {
  radius = value;
  return *this;
}
Indicator& Indicator::SetRectangle(Vector2 value) {
  rectangle = value;
  return *this;
}
Indicator& Indicator::SetRangeType(eShotRangeType value) {
  rangeType = value;
  return *this;
}

// The action runs before this returns and is not stored, so callers may capture locals by
// reference. An index without a line is ignored.
void Indicator::OnControllerAction(int index, const std::function<void(IndicatorController&)>& action) {
  if (!IsMine() || !action) return;
  if (IndicatorController* line = GetIndicatorController(index)) action(*line);
}

void Indicator::OnDraw(Vector3 startPosition, Vector3 destPosition) {
  if (!IsMine()) return;
  OnDraw(0, startPosition, destPosition);
  SetNext(false);
  if (hit) OnNextDraw(startPosition, destPosition);
}

void Indicator::OnDraw(int index, Vector3 startPosition, Vector3 destPosition) {
  if (!IsMine()) return;
  IndicatorController* line = GetIndicatorController(index);
  if (!line) return;
  line->OnActive();
  line->SetRangeType(rangeType);
  line->SetRectangle(rectangle);
  line->SetRadius(radius);
  line->SetPosition(startPosition, destPosition);
  line->SetLineSortOrder(index + 1);
  line->OnDraw();
}

void Indicator::SetNext(bool isNext) {
  if (!IsMine()) return;
  IndicatorController* line = GetIndicatorController(1);
  if (!line) return;
  if (isNext) line->OnActive();
  else line->OnInactive();
}

void Indicator::OnNextDraw(Vector3 startPosition, Vector3 destPosition) {
  if (!IsMine()) return;
  DrawReflection(startPosition, destPosition);
}

// Uses r = d - 2(d·n)n with the surface normal n. For d = (3, 4) and n = (0, -1) the dot product
// is -4, so r = (3, -4). Normalized and doubled this is (1.2, -1.6), so the drawn length does not
// depend on the length of the aim.
void Indicator::DrawReflection(Vector3 startPosition, Vector3 destPosition) {
  IndicatorController* line = GetIndicatorController(1);
  if (!line) return;
  Vector2 d{destPosition.x - startPosition.x, destPosition.y - startPosition.y};
  Vector2 n = hit.normal;
  Vector2 r = d - n * (2 * Vector2::Dot(d, n));
  Vector2 along = r.Normalized() * 2;
  // Must come before the draw, which passes this flag on to the marker object.
  line->SetDestActive(false);
  OnDraw(1, destPosition, destPosition + Vector3{along.x, along.y, 0});
}

void Indicator::OnExit() {
  if (!IsMine()) return;
  // The controllers stay in the list with empty views, so a later OnEnter needs to spawn views but
  // not rebuild the lines.
  for (auto& line : contorllerList) line->OnExit();
}

void Indicator::OnActive() {
  if (!IsMine()) return;
  for (auto& line : contorllerList) line->OnActive();
}

void Indicator::OnInactive() {
  if (!IsMine()) return;
  for (auto& line : contorllerList) line->OnInactive();
}

IndicatorController* Indicator::GetIndicatorController(int index) const {
  // Kinds may have fewer lines than callers ask for: with one line, index 1 gives null and SetNext
  // or DrawReflection simply return.
  if (index < 0 || index >= int(contorllerList.size())) return nullptr;
  return contorllerList[size_t(index)].get();
}

bool Indicator::IsNextTarget() const {
  if (!hit) return false;
  int layer = hit.collider->gameObject().layer();
  // The bounds check keeps the shift within 32 bits. Layer 5, for example, tests bit value 32, and
  // a NextTargetMask of 0 matches no layer.
  return layer >= 0 && layer < 32 && (NextTargetMask & (int32_t(1) << layer)) != 0;
}

void Indicator::DrawMarkingTargets(Vector3 startPosition, Vector3 destPosition, std::string_view targetSprite) {
  if (!IsMine()) return;
  std::string_view sprite = IsNextTarget() ? targetSprite : std::string_view("Img_CrashPoint");
  // The name is set on every draw, so the marker falls back to the plain one as soon as the aim
  // leaves a target.
  OnControllerAction(0, [sprite](IndicatorController& line) { line.SetDestSpriteName(sprite); });
  // The qualified call bypasses the overrides in the kinds; a virtual call would come back here
  // and recurse without end.
  Indicator::OnDraw(startPosition, destPosition);
}

// --- the kinds -------------------------------------------------------------

void IndicatorStop::OnDraw(Vector3 startPosition, Vector3 destPosition) {
  DrawMarkingTargets(startPosition, destPosition, "Img_CrashPoint_Stop");
}

void IndicatorStop::OnNextDraw(Vector3 startPosition, Vector3 destPosition) {
  if (!IsMine() || IsNextTarget()) return;
  DrawReflection(startPosition, destPosition);
}

void IndicatorKiting::OnDraw(Vector3 startPosition, Vector3 destPosition) {
  DrawMarkingTargets(startPosition, destPosition, "Img_CrashPoint_Jump");
}

void IndicatorKiting::OnNextDraw(Vector3 startPosition, Vector3 destPosition) {
  if (!IsMine()) return;
  if (!IsNextTarget()) {
    DrawReflection(startPosition, destPosition);
    return;
  }
  if (IndicatorController* line = GetIndicatorController(1)) line->SetDestActive(false);
  // A contact at (2, 5) gives a hop line from (2, 5) to (2, 4), whatever the hit normal is.
  Indicator::OnDraw(1, destPosition, destPosition + Vector3{0, -1, 0});
}

void IndicatorPenetrate::OnEnter(eTeamType team, int /*count*/) {
  Indicator::OnEnter(team, 1);
  // Assigned again on each entry, which also undoes the mirroring TargetMask did for team Enemy;
  // its next call mirrors this fresh mask.
  tarketMask = Reference::MASK_WALLSIDE() | Reference::MASK_WALLTOP();
  if (IsMine()) OnControllerAction(0, [](IndicatorController& line) { line.SetDestActive(false); });
}

void IndicatorDestination::OnEnter(eTeamType team, int count) {
  Indicator::OnEnter(team, count);
  tarketMask = Reference::MASK_WALLSIDE() | Reference::MASK_WALLTOP();
  // Must follow the base OnEnter, whose model reset turns this flag off.
  OnControllerAction(0, [](IndicatorController& line) { line.SetDestSpriteScale(true); });
}

void IndicatorDestination::OnDraw(Vector3 startPosition, Vector3 destPosition) {
  if (!IsMine()) return;
  const std::string& sprite = rangeType == eShotRangeType::Rectangle ? spriteNameRectangle : spriteNameCircle;
  OnControllerAction(0, [&sprite](IndicatorController& line) { line.SetDestSpriteName(sprite); });
  Indicator::OnDraw(0, startPosition, destPosition);
  SetNext(false);
}

}  // namespace qm
