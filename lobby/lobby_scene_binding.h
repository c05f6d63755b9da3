// The lobby's answer to the start-up's scene UI requests: the UI
// framework's binding, plus the switch to the lobby's own scene UI state and
// the lobby's screen models. Bound by the game's boot for its engine.
#pragma once

#include "ui/scene_ui_binding.h"

namespace qm {

class LobbySceneBinding : public UISceneBinding {
 public:
  // The hub switches to LobbyUI_Ready at its next update.
  void RequestLobbyUI() override;
  // The goods-bar and arena-tab models, made when missing.
  void CreateLobbyModels() override;
};

}  // namespace qm
