/*
 * Turns a finger's or the AI's drag on a sling slot into a launch. SetActor mounts the actor and
 * makes its indicator, OnPointerDown fixes the start point, OnPointerDrag turns the finger's
 * offset into a capped pull in direction, and UpdateDrag sweeps the opposite way to find where the
 * shot would land. OnPointerUp then launches or puts the actor back. The two sides share this code
 * but pull in opposite vertical directions. In the arena an affordable aim also slows time, so
 * each way out of a drag has to restore it.
 */
#include "battle/flow/aiming/base_shot_controller.h"

#include <algorithm>
#include <cmath>

#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "battle/units/game_actor.h"
#include "battle/units/game_unit.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "foundation/util_scene.h"
#include "foundation/util_wait.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {

// An Offset that is already set wins, then a child of that name; otherwise one is created, since
// SetActor needs a mount to shift and to parent the actor to.
void BaseShotController::Awake() {
  if (Offset) return;
  Transform* mount = transform().Find("Offset");
  if (!mount) {
    GameObject& object = gameObject().world().CreateObject("Offset");
    object.transform().SetParent(&transform(), false);
    mount = &object.transform();
  }
  Offset = mount;
}

Vector2 BaseShotController::objectDirection() const {
  Vector2 o = _objectDirection;
  if (teamType == eTeamType::Enemy) o.y *= 0.5f;
  return o;
}

// Missing battle data counts as 0 mana, so only a free card is payable then; a slot without a card
// or card row is never payable.
bool BaseShotController::IsShotCost() const {
  if (!CardData) return false;
  const TableCardData* row = CardData->TableCardData();
  if (!row) return false;
  DungeonData* dungeon = Data::Dungeon();
  float mana = dungeon ? dungeon->GetCastleMP(teamType) : 0;
  return mana >= float(row->cost);
}

// The player's side pulls down and the enemy's pulls up, away from the other castle. A purely
// sideways pull has y = 0 and passes for both, as long as it is MinPull long.
bool BaseShotController::IsShotControll(Vector2 pull) const {
  bool backwards = teamType == eTeamType::Enemy ? pull.y >= 0 : pull.y <= 0;
  return backwards && pull.Magnitude() >= MinPull;
}

bool BaseShotController::IsArena() {
  return Data::Game().DungeonType == eDungeonType::Arena;
}

void BaseShotController::SetArenaTimeScale(float value) {
  if (IsArena()) Util::SetTimeScale(value);
}

qm::Indicator& BaseShotController::SweepIndicator() {
  if (Indicator) return *Indicator;
  qm::Indicator* plain = CreateIndicator<qm::Indicator>("Indicator");
  plain->teamType = teamType;  // no lines: it only answers the mask
  return *plain;
}

void BaseShotController::PoseInSlot(GameActor& actor) {
  actor.SetLayer(Reference::LAYER_IGNORERAYCAST());
  Util::TransformIdentityLocal(&transform(), &actor.transform());
  actor.SetPosition(transform().position());
}

// The shot is packed into a shared, constant ShotParam before any message goes out. The game state
// receives it, while the UI gets only the message name.
void BaseShotController::Launch(GameActor& actor, PCStatus* status, std::string_view message) {
  if (GameActorView* view = actor.ActorView()) Engine::Get().Service<TweenSystem>().Scale(view->transform(), 1.0f, 0.5f);
  auto param = std::make_shared<const ShotParam>(CardData, &actor, status, transform().position(), direction,
                                                 worldDestPosition);
  GameStateManager::Send(message, ParamSet(param));
  UIStateManager::Send(message);
}

void BaseShotController::OnGrayScale(bool isGrayScale) {
  if (GameActor* actor = ShotActor())
    if (GameActorView* view = actor->ActorView()) view->OnGrayScale(isGrayScale);
}

void BaseShotController::OnFillAmount(float amount) {
  if (GameActor* actor = ShotActor())
    if (GameActorView* view = actor->ActorView()) view->OnFillAmount(amount);
}

void BaseShotController::OnClear() {
  CardData = nullptr;
  if (GameActor* actor = ShotActor()) actor->OnExit();
}

void BaseShotController::SetActor(GameActor* actor) {
  if (actor) {
    if (GameActorView* view = actor->ActorView()) {
      Vector2 floor = view->FloorPoint();
      float scaleY = view->transform().localScale().y;
      // Shifts the mount so that the view's floor point lands on the slot: a floor at y = -0.5
      // with a scale of 2 moves it up by 1.
      if (Transform* mount = Offset.Get()) mount->SetLocalPosition({-floor.x * scaleY, -floor.y * scaleY, 0});
    }
    if (Transform* mount = Offset.Get()) actor->transform().SetParent(mount, true);
  }
  // The circle wins when a card has both shapes; with neither, RangeType keeps its earlier value.
  if (Radius() > 0) RangeType = eShotRangeType::Circle;
  else if (Rectangle().Magnitude() > 0) RangeType = eShotRangeType::Rectangle;
  Indicator = CreateIndicator();
  if (Indicator) {
    Indicator->OnEnter(teamType, 2);
    CheckVirticalControl();
  }
}

bool BaseShotController::OnPointerDown(Vector3 curPosition) {
  direction = {};
  if (!ShotActor()) return false;
  startPosition = {curPosition.x, curPosition.y};
  return true;
}

bool BaseShotController::OnPointerDrag(Vector3 curPosition) {
  if (!ShotActor()) return false;
  float maxDistance = GetMaxDistance();
  // The factor makes a drag of 2.5 units a full pull. With a maximum of 10, dragging 1 unit gives
  // 4, and dragging 3 gives 12, which is cut to 10.
  Vector2 p = (Vector2{curPosition.x, curPosition.y} - startPosition) * (maxDistance * 0.4f);
  float length = p.Magnitude();
  direction = length > 0 ? p / length * std::min(length, maxDistance) : Vector2{};
  return true;
}

// Gives the launch direction, opposite to the pull, in degrees counterclockwise from straight up,
// held inside the sling's limit. With a limit of 120 the player's bounds are 60 and 300 around 0,
// and the enemy's are 240 and 120 around 180. The side of the slot's up vector on which the launch
// lies decides which bound applies.
float BaseShotController::GetSlingAngle(Vector3 pull) const {
  Vector2 v{-pull.x, -pull.y};
  float a = std::atan2(-v.x, v.y) * kRad2Deg;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  float h = TableData::GetDefineValue("DefineValue_SLING_LIMITE_ANGLE") * 0.5f;
  if (teamType == eTeamType::Enemy) h += 180;
  Vector3 up = transform().up();
  float s = up.x * v.y - up.y * v.x;
  return s >= 0 ? std::min(a, h) : std::max(a, 360 - h);
}

void BaseShotController::UpdateDrag() {
  GameActor* actor = ShotActor();
  if (!actor || direction == Vector2{}) return;
  float maxDistance = GetMaxDistance();
  float length = ConvertMagnitude(direction.Magnitude());
  // Taking off 90 degrees makes u point along the pull: a launch straight up has angle 0, so u is
  // (0, -1) and the sweep below runs along -u.
  float angle = (GetSlingAngle({direction.x, direction.y, 0}) - 90) * kDeg2Rad;
  Vector2 u{std::cos(angle), std::sin(angle)};
  Vector2 o = maxDistance > 0 ? u * (length / maxDistance) : Vector2{};
  Vector3 here = transform().position();
  Vector2 e = Vector2{here.x, here.y} - u * length;
  Vector2 g{here.x, here.y};
  // Vertical control flattens the sweep onto the line x = 0. The actor's offset o was computed
  // before this, so the actor still follows the finger sideways.
  if (isVerticalControl) {
    g.x = 0;
    u.x = 0;
    e.x = 0;
  }
  qm::Indicator& sweep = SweepIndicator();
  int32_t mask = sweep.TargetMask();
  Physics2D& physics = Physics2D::Get();
  Vector2 dest = e;
  if (RangeType == eShotRangeType::Rectangle) {
    Vector2 box = WallRectangle();
    hit_ = physics.BoxCast(g, box, 0, -u, length, mask);
    // Backs off from the contact point to the box's centre: a wall at y = 8 with normal (0, -1)
    // stops a box 1 high at 7.5.
    if (hit_) dest = hit_.point + Vector2{hit_.normal.x * box.x * 0.5f, hit_.normal.y * box.y * 0.5f};
  } else {
    float r = WallRadius();
    hit_ = physics.CircleCast(g, r, -u, length, mask);
    if (hit_) dest = hit_.point + hit_.normal * r;
  }
  worldDestPosition = dest;
  _objectDirection = o;

  // The landing point and the object direction are already stored here, so they stay current even
  // when the pull is too weak to draw. An aim that falls back to this state must also undo the
  // arena slowdown and the banner.
  if (!IsShotControll()) {
    actor->SetLocalPosition({});
    actor->transform().SetLocalScale(Vector3::One());
    if (Indicator) Indicator->OnInactive();
    if (IsArena()) {
      Util::SetTimeScale(1);
      OnLaunchEffectEnd();
    }
    return;
  }
  if (teamType == eTeamType::Enemy) {
    actor->SetLocalPosition({o.x, o.y * 0.5f, 0});
    // The enemy's actor shrinks as it is pulled up: an offset of 0.5 gives a scale of 0.9, and a
    // full 1 gives 0.8.
    actor->transform().SetLocalScale(Vector3::One() - Vector3::One() * (o.y * 0.2f));
  } else if (teamType == eTeamType::Mine) {
    actor->SetLocalPosition({o.x, o.y, 0});
  }
  if (Indicator) {
    Indicator->SetHit(hit_).SetRangeType(RangeType).SetRectangle(Rectangle()).SetRadius(Radius());
    Indicator->OnDraw(here, {dest.x, dest.y, 0});
  }
  // This runs on every update of an affordable aim; OnLaunchEffect returns early while its banner
  // is up, so repeating it adds nothing.
  if (IsShotCost() && IsArena()) {
    Util::SetTimeScale(0.1f);
    OnLaunchEffect();
  }
}

// Time is restored first, before the shot goes out. The pull is cleared only after OnShot, because
// Launch copies direction and worldDestPosition into the shot.
void BaseShotController::OnPointerUp() {
  SetArenaTimeScale(1);
  if (Indicator) Indicator->OnInactive();
  if (IsShot()) {
    if (Indicator) Indicator->OnExit();
    OnGlow(false);
    OnShot();
    // Without a card IsShotCost is false, so the emptied slot is not payable until it gets a new
    // one.
    CardData = nullptr;
  } else {
    // The player is told only when the pull was good and mana was what stopped the shot; a weak
    // pull is dropped silently.
    if (teamType == eTeamType::Mine && !IsShotCost() && IsShotControll())
      UIStateManager::Send("OnToastMessage", ToastParam::Create(LocalizeManager::Localize("Localize_Toast_19")));
    if (GameActor* actor = ShotActor()) actor->SetLocalPosition({});
  }
  direction = {};
  _objectDirection = {};
  OnLaunchEffectEnd();
}

void BaseShotController::OnReset() {
  // Clearing the pull first turns the release into a cancel, which still restores time, the
  // indicator and the banner.
  direction = {};
  OnPointerUp();
}

void BaseShotController::OnRefreshDisplay() {
  if (teamType == eTeamType::Mine) {
    OnGrayScale(!IsShotCost());
    if (CardData) {
      const TableCardData* row = CardData->TableCardData();
      DungeonData* dungeon = Data::Dungeon();
      float mana = dungeon ? dungeon->GetCastleMP(teamType) : 0;
      // Mana 3 for a cost of 4 fills 0.75. Mana above the cost passes a value over 1, and a free
      // card is full without dividing by zero.
      if (row && row->cost > 0) OnFillAmount(mana / float(row->cost));
      else OnFillAmount(1);
    }
  } else if (teamType == eTeamType::Enemy) {
    OnGrayScale(false);
  }
}

void BaseShotController::OnLaunchEffect() {
  if (launchEffect) return;
  Pool* pool = PoolManager::EffectPool();
  if (!pool) return;
  UIManager* ui = UIManager::Instance();
  Transform* root = ui ? ui->UIEffectRoot() : nullptr;
  UIGameLaunchPhaseEffect* banner = pool->Spawn<UIGameLaunchPhaseEffect>(LaunchEffectName, root);
  if (!banner) return;
  // The banner's anchors place it (across the middle of the screen); a world
  // origin would be the screen's bottom-left corner.
  Util::TransformIdentityLocal(root, &banner->transform());
  if (auto* rect = dynamic_cast<RectTransform*>(&banner->transform())) rect->SetAnchoredPosition({0, 0});
  banner->OnPlay();
  launchEffect = banner;
}

// Does nothing when no banner is up, so it can be called on every release. Sort orders are reset
// only together with a banner's removal.
void BaseShotController::OnLaunchEffectEnd() {
  UIGameLaunchPhaseEffect* banner = launchEffect.Get();
  if (!banner) return;
  if (Pool* pool = PoolManager::EffectPool()) pool->Despawn(*banner);
  launchEffect.Reset();
  for (Ref<GameUnit>& unit : gameUnitList)
    if (GameUnit* u = unit.Get()) u->SetAddSortOrder(0);
}

}  // namespace qm
