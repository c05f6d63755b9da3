// The UI object of the persistent scene: it knows the UI root of the scene
// loaded now and hands out its transforms and views (null while no root, or
// a root of another kind, is current), carries the overlays that outlive
// scene changes (transition, loading overlay, tutorial view, a full-screen
// touch blocker) and runs the count-up of the currency and trophy counters.
// Placed in "GlobalScene", found there on first use, never created.
#pragma once

#include <functional>
#include <string>

#include "app/scene_ui.h"
#include "app/ui_loading.h"
#include "app/ui_transition.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "foundation/singleton.h"
#include "ui/ui_base_root.h"
#include "ui/ui_scene_views.h"

namespace qm {

class UIManager : public MonoSingletonDontDestory<UIManager> {
 public:
  Ref<UIBaseRoot> uiRoot;
  Ref<UITransition> Transition;
  Ref<UILoading> Loading;
  Ref<UITutorialView> TutorialView;
  Ref<Transform> GoSreenLock;

  Transform* Root() const { return &transform(); }
  Transform* UICanvasRoot() const;
  Transform* UIPopupRoot() const;
  Transform* UIEffectRoot() const;
  Transform* UIToastRoot() const;
  Transform* UIPopoverRoot() const;
  UILobbyView* GetUILobbyView() const;
  Transform* UILobbyStateRoot() const;
  // The battle displays (the battle UI casts them to its view types).
  Component* GetUIDungeonArenaView() const;
  Component* GetUIDungeonPvPView() const;
  // The PvP display while the current battle is PvP, else the arena display.
  IUIDungeonView* GetIUIDungeonView() const;

  // The first root of the scene type's class in the loaded scenes becomes
  // current (none found: no root); an unknown type changes nothing.
  void OnChangeScene(eSceneType sceneType);
  // Shows or hides the touch blocker; a switch, not a count.
  void SetLockScreen(bool isLock);
  // Counts a shown number from `startGoods` up to `goods` in 0.5 s (scaled),
  // reusing `tween` when it is alive; a drop reports `goods` at once and
  // stops the count. Keep what it returns for the counter's next change.
  static TweenOf<int> TweenGoods(TweenOf<int> tween, int startGoods, int goods, std::function<void(int)> textCallback);

  // "Transition", "Loading", "TutorialView", "GoSreenLock": paths from the manager's object.
  bool LoadFields(const Fields& fields) override;

  // The manager's popup root, or null when there is no manager or no root.
  static Transform* PopupRootOrNull();

 protected:
  void Awake() override;

 private:
  template <class R>
  R* RootAs() const {
    return dynamic_cast<R*>(uiRoot.Get());
  }
  std::string transitionPath_, loadingPath_, tutorialPath_, lockPath_;
};

}  // namespace qm
