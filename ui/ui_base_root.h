// The UI root of one scene: the transforms screens, popups, effects, toasts
// and popovers are placed under, and, for the lobby and the battles, the
// scene's main view. One per scene template; the UI manager finds the one of
// the scene that became active.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "ui/ui_scene_views.h"

namespace qm {

class UIBaseRoot : public Component {
 public:
  Ref<Transform> UICanvasRoot;
  Ref<Transform> UIPopupRoot;
  Ref<Transform> UIEffectRoot;
  Ref<Transform> UIToastRoot;
  Ref<Transform> UIPopoverRoot;

  // "UICanvasRoot", "UIPopupRoot", "UIEffectRoot", "UIToastRoot",
  // "UIPopoverRoot": paths from the root's object.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  std::string paths_[5];
};

class UIRootTitle : public UIBaseRoot {};

class UIRootLobby : public UIBaseRoot {
 public:
  Ref<Transform> UILobbyStateRoot;
  Ref<UILobbyView> LobbyView;
  // Also "UILobbyStateRoot" and "UILobbyView".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string stateRootPath_, viewPath_;
};

class UIRootDungeonArena : public UIBaseRoot {
 public:
  // The component on the display's object that is an IUIDungeonView.
  Ref<Component> ArenaView;
  // Also "UIDungeonArenaView".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string viewPath_;
};

class UIRootDungeonPvP : public UIBaseRoot {
 public:
  Ref<Component> PvPView;
  // Also "UIDungeonPvPView".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string viewPath_;
};

}  // namespace qm
