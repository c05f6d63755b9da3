/*
 * Runs a side's castle from entry to exit and, for the player's castle, turns pointer events into
 * sling calls. Entry binds the child components, stores the side's record, enters turrets and
 * castle actor, gives the slots their side, then deals cards into the empty slots; the order
 * matters because the later steps need the side. Touches arrive through event triggers bound in
 * Awake, become world points per slot and go to that slot's controller, whose pull is drawn as a
 * joystick. The last point of each slot is kept between events, so a press has to precede its
 * drags.
 */
#include "battle/flow/aiming/dungeon_castle.h"

#include "app/pool_manager.h"
#include "app/resource_data.h"
#include "app/resource_manager.h"
#include "battle/units/castle_actor.h"
#include "battle/units/game_actor.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/player_user_data.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_event.h"
#include "ui/ui_manager.h"

namespace qm {

// --- DungeonCastle ---------------------------------------------------------

bool DungeonCastle::LoadFields(const Fields& fields) {
  if (fields.Has("slots")) slotPaths_ = fields.StringList("slots");
  animationPath_ = fields.String("animation", animationPath_);
  spritePath_ = fields.String("sprite", spritePath_);
  return true;
}

void DungeonCastle::Awake() { Bind(); }

// Looks up only what is still unset, so it can run from both Awake and OnEnter and leaves
// references assigned earlier alone.
void DungeonCastle::Bind() {
  Transform& root = transform();
  if (ShotControllers.empty()) {
    for (const std::string& path : slotPaths_) {
      Transform* slot = root.Find(path);
      // A slot that isn't found is stored as null instead of being skipped, so a slot's index
      // still matches its hand entry and its touch panel.
      ShotControllers.emplace_back(slot ? slot->gameObject().GetComponent<DungeonShotController>() : nullptr);
    }
  }
  if (!AnimationCastle) {
    Transform* t = animationPath_.empty() ? &root : root.Find(animationPath_);
    if (t) AnimationCastle = t->gameObject().GetComponent<ClipPlayer>();
  }
  if (!SpriteCastle)
    if (Transform* t = root.Find(spritePath_)) SpriteCastle = t->gameObject().GetComponent<SpriteRenderer>();
  if (!DungeonStageSectionTerret) DungeonStageSectionTerret = gameObject().GetComponentInChildren<IDungeonCastleTurrets>(true);
}

eTeamType DungeonCastle::TeamType() const { return userData ? userData->teamType : eTeamType::None; }

void DungeonCastle::OnEnter(PlayerUserData& side) {
  Bind();
  userData = &side;
  if (DungeonStageSectionTerret) DungeonStageSectionTerret->OnEnter(side);
  EnterCastleActor();
  for (Ref<DungeonShotController>& slot : ShotControllers)
    if (DungeonShotController* s = slot.Get()) s->SetTeamType(side.teamType);
  OnRefreshDeck();
}

// Prefers a castle actor already among the children and spawns one from the pool only when there
// is none. castleFromPool_ records which case applied, because OnExit hands back just the spawned
// one.
void DungeonCastle::EnterCastleActor() {
  if (!CastleActor) CastleActor = gameObject().GetComponentInChildren<qm::CastleActor>(true);
  if (!CastleActor) {
    Pool* pool = PoolManager::ActorPool();
    CastleActor = pool ? pool->Spawn<qm::CastleActor>(CastleActorName, &transform()) : nullptr;
    castleFromPool_ = bool(CastleActor);
  }
  if (!CastleActor) {
    Log::WarnOnce("DungeonCastle.NoActor", "DungeonCastle: no castle actor under the castle or in the actor pool; the castle takes no hits");
    return;
  }
  CastleActor->OnEnter(std::make_unique<CastleData>(TeamType()));
}

// Pairs slot i with hand entry i and stops at the shorter of the two: with 4 cards and 2 slots,
// entries 0 and 1 are dealt. Slots that still hold a card are passed over, so a call after a
// launch leaves the other slot's card alone.
void DungeonCastle::OnRefreshDeck() {
  DungeonData* dungeon = Data::Dungeon();
  if (!dungeon) return;
  eTeamType team = TeamType();
  int hand = int(dungeon->GetDungeonCardsLength(team));
  for (int i = 0; i < hand && i < int(ShotControllers.size()); ++i) {
    DungeonShotController* slot = ShotControllers[size_t(i)].Get();
    if (!slot || !slot->IsEmpty()) continue;
    // EnterController picks the controller that EnterAnimation then asks for an actor, so the two
    // calls can't be swapped.
    slot->EnterController(dungeon->GetDungeonCard(team, i));
    slot->EnterAnimation();
  }
}

void DungeonCastle::OnExit() {
  for (Ref<DungeonShotController>& slot : ShotControllers)
    if (DungeonShotController* s = slot.Get()) s->OnLeaveBattle();
  // One spawned under the castle would go with the scene: back to the pool first.
  if (castleFromPool_)
    if (qm::CastleActor* actor = CastleActor.Get()) actor->OnExit();
  // Forgetting the pooled actor makes the next OnEnter look for one again instead of reusing a
  // reference already returned to the pool.
  if (castleFromPool_) CastleActor.Reset();
  castleFromPool_ = false;
}

void DungeonCastle::OnRefreshHP() {
  if (ClipPlayer* clip = AnimationCastle.Get()) {
    clip->Stop();
    clip->Play();
  }
}

// --- DungeonCastleControl --------------------------------------------------

bool DungeonCastleControl::LoadFields(const Fields& fields) {
  touchPaths_[0] = fields.String("touchLeft", touchPaths_[0]);
  touchPaths_[1] = fields.String("touchRight", touchPaths_[1]);
  return DungeonCastle::LoadFields(fields);
}

void DungeonCastleControl::Awake() {
  DungeonCastle::Awake();
  for (int slot = 0; slot < 2; ++slot) {
    Transform* panel = transform().Find(touchPaths_[slot]);
    EventTrigger* trigger = panel ? panel->gameObject().GetComponent<EventTrigger>() : nullptr;
    if (!trigger) continue;
    // The handlers hold a Ref and test it on each event, so an event arriving after the castle is
    // gone does nothing.
    Ref<DungeonCastleControl> self(this);
    // With the threshold off, drag events start with the first movement, so short pulls are not
    // swallowed.
    trigger->Add(UiEventType::InitializePotentialDrag, [](PointerEventData& data) { data.useDragThreshold = false; });
    trigger->Add(UiEventType::PointerDown, [self, slot](PointerEventData& data) {
      if (DungeonCastleControl* c = self.Get()) slot == 0 ? c->OnPointerDownLeft(data) : c->OnPointerDownRight(data);
    });
    trigger->Add(UiEventType::Drag, [self, slot](PointerEventData& data) {
      if (DungeonCastleControl* c = self.Get()) slot == 0 ? c->OnPointerDragLeft(data) : c->OnPointerDragRight(data);
    });
    trigger->Add(UiEventType::PointerUp, [self, slot](PointerEventData& data) {
      if (DungeonCastleControl* c = self.Get()) slot == 0 ? c->OnPointerUpLeft(data) : c->OnPointerUpRight(data);
    });
  }
}

DungeonShotController* DungeonCastleControl::Slot(int index) const {
  return index >= 0 && index < int(ShotControllers.size()) ? ShotControllers[size_t(index)].Get() : nullptr;
}

Vector3 DungeonCastleControl::GetWorldPosition(const PointerEventData& data) { return data.worldPosition(); }

Vector3 DungeonCastleControl::TouchPosition(int slot, const PointerEventData& data) {
  // Only a hit on a world-space canvas is a field point: a finger dragged
  // over the screen-drawn display (its slot panels catch touches, in screen
  // pixels) is projected through the press's camera instead, and a drag that
  // hits nothing keeps the last field point.
  const RaycastResult& hit = data.pointerCurrentRaycast;
  if (!hit.isValid()) return lastTouch_[slot];
  if (!hit.canvas || hit.canvas->renderMode() == CanvasRenderMode::WorldSpace) {
    lastTouch_[slot] = hit.worldPosition;
  } else if (const Canvas* pressed = data.pointerPressRaycast.canvas;
             pressed && pressed->renderMode() == CanvasRenderMode::WorldSpace) {
    if (const Camera* camera = pressed->worldCamera()) {
      Vector3 point = camera->ScreenToWorldPoint({data.position.x, data.position.y, 0});
      lastTouch_[slot] = {point.x, point.y, lastTouch_[slot].z};
    }
  }
  return lastTouch_[slot];
}

void DungeonCastleControl::OnPointerDown(int slot, PointerEventData& data) {
  // Seeds the slot's last point, so a drag that hits nothing right after the press falls back to
  // this touch and not to the previous one.
  lastTouch_[slot] = GetWorldPosition(data);
  OnPointerDown(Slot(slot), data);
}

void DungeonCastleControl::OnPointerDrag(int slot, PointerEventData& data) {
  DungeonShotController* controller = Slot(slot);
  if (!controller) return;
  Vector3 position = TouchPosition(slot, data);
  if (!controller->OnPointerDrag(position)) return;
  BaseShotController* shot = controller->shotController.Get();
  IUIDungeonView* view = UIManager::IsValid() ? UIManager::Instance()->GetIUIDungeonView() : nullptr;
  if (!shot || !view) return;
  float maxDistance = shot->GetMaxDistance();
  // The pull is divided by the longest allowed one before it offsets the knob: a pull of (0, -1.5)
  // with a maximum of 3 puts the knob 0.5 below the start. A maximum of zero leaves it on the
  // start instead of dividing by zero.
  Vector2 knob = shot->startPosition + (maxDistance > 0 ? shot->direction / maxDistance : Vector2{});
  view->ShowJoyStick(shot->startPosition, knob);
}

void DungeonCastleControl::OnPointerUp(int slot) { OnPointerUp(Slot(slot)); }

void DungeonCastleControl::OnPointerDown(DungeonShotController* controller, PointerEventData& data) {
  if (!controller || !controller->OnPointerDown(GetWorldPosition(data))) return;
  BaseShotController* shot = controller->shotController.Get();
  IUIDungeonView* view = UIManager::IsValid() ? UIManager::Instance()->GetIUIDungeonView() : nullptr;
  if (shot && view) view->ShowJoyStick(shot->startPosition, shot->startPosition);
}

void DungeonCastleControl::OnPointerDrag(DungeonShotController* controller, PointerEventData& data) {
  // Finds the slot index so the drag uses that slot's own last point; a controller in neither slot
  // is ignored.
  for (int slot = 0; slot < 2; ++slot)
    if (Slot(slot) == controller) return OnPointerDrag(slot, data);
}

void DungeonCastleControl::OnPointerUp(DungeonShotController* controller) {
  if (controller) controller->OnPointerUp();
  // The joystick is hidden even when the slot is null or its input is off, so it can't stay on
  // screen after a release.
  IUIDungeonView* view = UIManager::IsValid() ? UIManager::Instance()->GetIUIDungeonView() : nullptr;
  if (view) view->HideJoyStick();
}

void DungeonCastleControl::OnRefreshHP() {
  DungeonCastle::OnRefreshHP();
  DungeonData* dungeon = Data::Dungeon();
  const DungeonCastleData* castle = dungeon ? dungeon->GetCastle(TeamType()) : nullptr;
  if (!castle || castle->StageHPMAX <= 0) return;
  float ratio = castle->StageHP / castle->StageHPMAX;
  // Both bounds are exclusive: a ratio of 0.9 gives Castle_1, 0.6 gives Castle_2, and exactly 0.5
  // already gives Castle_3.
  const char* key = ratio > 0.8f ? "Castle_1" : ratio > 0.5f ? "Castle_2" : "Castle_3";
  ResourceManager* resources = ResourceManager::Instance();
  const ResourceCastleData* record = resources ? resources->GetResourceCastle(key) : nullptr;
  SpriteRenderer* picture = SpriteCastle.Get();
  if (record && picture) picture->SetSprite(record->Sprite());
}

}  // namespace qm
