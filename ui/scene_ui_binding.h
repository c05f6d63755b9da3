// The UI framework's answer to the start-up's scene UI requests: the title
// and lobby scene UI states on the UI hub, and the UI manager's scene root.
// Bound by the game's boot for its engine.
#pragma once

#include "app/scene_ui.h"

namespace qm {

class UISceneBinding : public ISceneUI {
 public:
  // The hub switches at once to TitleUI_Ready.
  void EnterTitleUI() override;
  // The hub switches to LobbyUI_Ready at its next update.
  void RequestLobbyUI() override;
  void OnChangeScene(eSceneType type) override;
  // The lobby's screen models come with the lobby's screens; nothing yet.
  void CreateLobbyModels() override {}
};

}  // namespace qm
