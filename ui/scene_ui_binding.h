// The UI framework's answer to the start-up's scene UI requests: the title's
// scene UI state on the UI hub, and the UI manager's scene root.
// Bound by the game's boot for its engine.
#pragma once

#include "app/scene_ui.h"

namespace qm {

class UISceneBinding : public ISceneUI {
 public:
  // The hub switches at once to TitleUI_Ready.
  void EnterTitleUI() override;
  // The lobby's scene UI states live with the lobby, whose binding derives
  // from this one and switches the hub to them; nothing here.
  void RequestLobbyUI() override {}
  void OnChangeScene(eSceneType type) override;
  // The lobby's screen models come with the lobby's screens; nothing yet.
  void CreateLobbyModels() override {}
};

}  // namespace qm
