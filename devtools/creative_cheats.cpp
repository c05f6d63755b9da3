/*
 * Strips a running arena battle down for filming and points the camera at one unit. The slot
 * cheats reach a sling through Slot, which gives null when any link from the battle to the sling
 * is absent, and they then leave the slot alone. The preview target is shared state:
 * PreviewModeStart sets it, FollowPreviewTarget reads it to place the camera, and PreviewModeStop
 * clears it.
 */
#include "devtools/creative_cheats.h"

#include <algorithm>

#include "app/camera_manager.h"
#include "app/reference.h"
#include "battle/flow/aiming/base_shot_controller.h"
#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/aiming/dungeon_shot_controller.h"
#include "battle/flow/aiming/shot_controller_appear.h"
#include "battle/flow/rules/dungeon_castle_link.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle/flow/ui/ui_dungeon_view.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_actor.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "devtools/battle_cheats.h"
#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "foundation/util_bits.h"
#include "foundation/util_scene.h"

namespace qm::CreativeCheats {
namespace {

// Kept as an engine service, so start, follow and stop all see the same target.
struct PreviewState {
  Ref<Transform> target;
};

PreviewState& Preview() { return Engine::Get().Service<PreviewState>(); }

// The player's sling slot `index` of the running arena battle; null outside one.
DungeonShotController* Slot(int index) {
  GameDungeonArenaState* arena = BattleCheats::ArenaBattle();
  GameDungeonArenaView* view = arena ? arena->View() : nullptr;
  IDungeonCastle* castle = view ? view->GetShotControllerCastle(eTeamType::Mine, index) : nullptr;
  // A null castle or one of another type both give null here, and the slot counts as missing.
  auto* link = dynamic_cast<DungeonCastleLink*>(castle);
  DungeonCastle* own = link ? link->Castle.Get() : nullptr;
  if (!own || index < 0 || index >= int(own->ShotControllers.size())) return nullptr;
  return own->ShotControllers[size_t(index)].Get();
}

// Takes null, so the result of Slot can be passed straight in.
GameActor* SlotUnit(DungeonShotController* slot) {
  BaseShotController* controller = slot ? slot->shotController.Get() : nullptr;
  return controller ? controller->ShotActor() : nullptr;
}

// The camera manager's camera comes first, the engine's main camera is the fallback. Either may be
// missing, so callers test the result.
Camera* MainCamera() {
  CameraManager* cameras = CameraManager::Instance();
  if (cameras && cameras->MainCamera) return cameras->MainCamera;
  return Camera::main();
}

}  // namespace

void ZCreative_CreativeMode() {
  CheatSystem::isCreateveMode = true;
  BattleCheats::TestStageMode();
  ZCreative_UIDungeonInactive();
  ZCreative_TerretInactive();
}

void ZCreative_UIDungeonInactive() {
  auto* hud = Engine::Get().world().FindObjectOfType<UIDungeonArenaView>();
  if (!hud) {
    Ostrel::Console::LogWarning("ZCreative_UIDungeonInactive: no arena battle display is up");
    return;
  }
  GameObject& root = hud->gameObject();
  // Everything is switched off first, then only the way back to the sling panels is switched on:
  // the loop climbs from each panel to the root, because an inactive object above a panel would
  // keep it hidden.
  Util::SetActiveRecursively(&root, false);
  root.SetActive(true);
  // The panels stay with the chain of objects they hang from, whatever the HUD's layout names them.
  for (const Ref<Transform>& panel : hud->Hud.GoControllPanels)
    for (Transform* t = panel.Get(); t && t != &root.transform(); t = t->parent()) t->gameObject().SetActive(true);
}

void ZCreative_TerretInactive() {
  ActorManager& actors = ActorManager::Instance();
  // The turrets are switched off before ClearTurret, while the dictionary still lists them.
  for (GameActor* turret : actors.TurretDict.Snapshot()) turret->gameObject().SetActive(false);
  actors.ClearTurret();
}

void ZCreative_OneShotController() {
  DungeonShotController* left = Slot(0);
  if (!left) {
    Ostrel::Console::LogWarning("ZCreative_OneShotController: no arena battle is running");
    return;
  }
  const Vector3 at = left->transform().localPosition();
  // Only x changes, to the middle of the parent; height and depth stay as they were.
  left->transform().SetLocalPosition({0, at.y, at.z});
  if (DungeonShotController* right = Slot(1)) right->gameObject().SetActive(false);
}

void ZCreative_ChangeCharacter(const std::string& arg) {
  // "1" gives index 0, "2" gives 1 and "7" gives min(6, 1) = 1. "0" gives -1, for which Slot
  // returns null and nothing happens.
  const int index = std::min(CheatSystem::ConvertNumber(arg, 0) - 1, 1);
  DungeonShotController* slot = Slot(index);
  GameActor* unit = SlotUnit(slot);
  DungeonData* dungeon = Data::Dungeon();
  if (!unit || !dungeon) return;
  unit->OnDie();
  // The deck slot is emptied before the refresh and its card read only afterwards, so the new unit
  // is made from what the refresh left there.
  dungeon->SetDungeonCard(eTeamType::Mine, index, nullptr);
  dungeon->OnRefreshCastleDeck(eTeamType::Mine);
  CardData* card = dungeon->GetDungeonCard(eTeamType::Mine, index);
  slot->EnterController(card);
  // Fetched after EnterController, as the slot may hold a different controller by then.
  BaseShotController* controller = slot->shotController.Get();
  if (!controller) return;
  // Created once; the appear step and the controller both get this same unit.
  GameActor* fresh = controller->CreateActor(card);
  if (ShotControllerAppear* appear = slot->shotContorllerAppear.Get()) appear->OnEnter(fresh);
  controller->gameObject().SetActive(true);
  controller->OnEnter(card);
  controller->SetActor(fresh);
}

void ZCreative_PreviewModeStart(const std::string& arg) {
  BattleCheats::TestStageMode();
  // The number is the slot index itself, counted from 0, unlike ZCreative_ChangeCharacter, which
  // counts from 1.
  GameActor* unit = SlotUnit(Slot(CheatSystem::ConvertNumber(arg, 0)));
  Camera* camera = MainCamera();
  // Leaves before the target or camera is touched, so an earlier preview keeps running.
  if (!unit || !camera) return;
  if (CameraManager* cameras = CameraManager::Instance()) cameras->EnableCameraFX();
  Preview().target = Ref<Transform>(&unit->transform());
  camera->SetOrthographicSize(kPreviewSize);
  camera->SetCullingMask(Util::SubBit(camera->cullingMask(), Reference::MASK_UI()));
  // Places the camera at once instead of waiting for the next frame's call.
  FollowPreviewTarget();
}

void ZCreative_PreviewModeStop() {
  BattleCheats::TestStageMode();
  // Cleared before the camera test, so following ends even when there is no camera to restore.
  Preview().target.Reset();
  Camera* camera = MainCamera();
  if (!camera) return;
  camera->SetOrthographicSize(kBattleSize);
  camera->transform().SetPosition({0, 0, camera->transform().position().z});
  if (CameraManager* cameras = CameraManager::Instance()) cameras->DisableCameraFX();
  camera->SetCullingMask(Util::AddBit(camera->cullingMask(), Reference::MASK_UI()));
}

Transform* PreviewTarget() { return Preview().target.Get(); }

void FollowPreviewTarget() {
  Transform* target = PreviewTarget();
  Camera* camera = target ? MainCamera() : nullptr;
  if (!camera) return;
  const Vector3 at = target->position();
  // Keeps the camera's own z; taking the unit's would move the camera into the plane of the
  // battle.
  camera->transform().SetPosition({at.x, at.y, camera->transform().position().z});
}

}  // namespace qm::CreativeCheats
