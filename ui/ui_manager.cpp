/*
 * Finds the UI objects of the persistent scene and of the current scene and hands them out. Awake
 * binds the overlays from the paths LoadFields has stored. OnChangeScene swaps uiRoot, and the
 * getters read it anew at each call, so a caller should ask again after a scene change instead of
 * keeping a pointer.
 */
#include "ui/ui_manager.h"

#include "data/data.h"
#include "data/game_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

Transform* Get(const Ref<Transform>& ref) { return ref.Get(); }

}  // namespace

bool UIManager::LoadFields(const Fields& fields) {
  transitionPath_ = fields.String("Transition");
  loadingPath_ = fields.String("Loading");
  tutorialPath_ = fields.String("TutorialView");
  lockPath_ = fields.String("GoSreenLock");
  return fields.ok();
}

void UIManager::Awake() {
  MonoSingletonDontDestory<UIManager>::Awake();
  // An empty path skips the bind, so a reference set beforehand is kept instead of being
  // overwritten with an empty one.
  if (!transitionPath_.empty()) Transition = BindPath<UITransition>(*this, transitionPath_, "Transition");
  if (!loadingPath_.empty()) Loading = BindPath<UILoading>(*this, loadingPath_, "Loading");
  if (!tutorialPath_.empty()) TutorialView = BindPath<UITutorialView>(*this, tutorialPath_, "TutorialView");
  if (!lockPath_.empty()) GoSreenLock = BindPath<Transform>(*this, lockPath_, "GoSreenLock");
}

Transform* UIManager::UICanvasRoot() const { return uiRoot ? Get(uiRoot->UICanvasRoot) : nullptr; }
Transform* UIManager::UIPopupRoot() const { return uiRoot ? Get(uiRoot->UIPopupRoot) : nullptr; }
Transform* UIManager::UIEffectRoot() const { return uiRoot ? Get(uiRoot->UIEffectRoot) : nullptr; }
Transform* UIManager::UIToastRoot() const { return uiRoot ? Get(uiRoot->UIToastRoot) : nullptr; }
Transform* UIManager::UIPopoverRoot() const { return uiRoot ? Get(uiRoot->UIPopoverRoot) : nullptr; }

UILobbyView* UIManager::GetUILobbyView() const {
  // RootAs casts the current root, so a root of another kind gives null here just as no root does.
  UIRootLobby* root = RootAs<UIRootLobby>();
  return root ? root->LobbyView.Get() : nullptr;
}

Transform* UIManager::UILobbyStateRoot() const {
  UIRootLobby* root = RootAs<UIRootLobby>();
  return root ? root->UILobbyStateRoot.Get() : nullptr;
}

Component* UIManager::GetUIDungeonArenaView() const {
  UIRootDungeonArena* root = RootAs<UIRootDungeonArena>();
  return root ? root->ArenaView.Get() : nullptr;
}

Component* UIManager::GetUIDungeonPvPView() const {
  UIRootDungeonPvP* root = RootAs<UIRootDungeonPvP>();
  return root ? root->PvPView.Get() : nullptr;
}

IUIDungeonView* UIManager::GetIUIDungeonView() const {
  // A null view casts to null, and so does a view that doesn't implement the interface.
  if (Data::Game().DungeonType == eDungeonType::PvP) return dynamic_cast<IUIDungeonView*>(GetUIDungeonPvPView());
  return dynamic_cast<IUIDungeonView*>(GetUIDungeonArenaView());
}

void UIManager::OnChangeScene(eSceneType sceneType) {
  // A lock belongs to the screen that took it, and only that screen's flights
  // let it go: once the screen is gone nothing would, and the next scene
  // would take no touch at all.
  SetLockScreen(false);
  World& world = Engine::Get().world();
  switch (sceneType) {
    case eSceneType::Title:
      uiRoot = world.FindObjectOfType<UIRootTitle>();
      break;
    case eSceneType::Lobby:
      uiRoot = world.FindObjectOfType<UIRootLobby>();
      break;
    case eSceneType::Arena:
      uiRoot = world.FindObjectOfType<UIRootDungeonArena>();
      break;
    case eSceneType::PvP:
      uiRoot = world.FindObjectOfType<UIRootDungeonPvP>();
      break;
  }
}

void UIManager::SetLockScreen(bool isLock) {
  if (Transform* blocker = GoSreenLock.Get()) blocker->gameObject().SetActive(isLock);
}

TweenOf<int> UIManager::TweenGoods(TweenOf<int> tween, int startGoods, int goods,
                                   std::function<void(int)> textCallback) {
  if (goods < startGoods) {
    // A change from 250 to 200 reports 200 without counting; the paused tween is returned so a
    // later rise can restart it.
    if (tween.IsActive()) tween.Pause();
    if (textCallback) textCallback(goods);
    return tween;
  }
  // A live tween gets new end values and plays again. It keeps the callback it was created with
  // and textCallback goes unused here, so each counter needs a tween of its own.
  if (tween.IsActive()) {
    tween.Pause();
    tween.ChangeValues(startGoods, goods);
    tween.Restart();
    return tween;
  }
  // Auto-kill is off so that the tween outlives its 0.5 s and the next change can reuse it.
  return Engine::Get().Service<TweenSystem>().Count(startGoods, goods, 0.5f, [cb = std::move(textCallback)](int v) {
    if (cb) cb(v);
  }).SetAutoKill(false);
}

Transform* UIManager::PopupRootOrNull() {
  // IsValid is asked first, so Instance is not called while there is no manager.
  UIManager* manager = IsValid() ? Instance() : nullptr;
  return manager ? manager->UIPopupRoot() : nullptr;
}

}  // namespace qm
