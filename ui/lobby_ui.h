// The lobby's scene UI states: LobbyUI_Ready waits for the lobby's running
// game state ("CompletedLoading"), then LobbyUI_Running keeps the toast and
// popover overlays beside it, opens the popups asked for (the alert among
// them) on its chain, and answers a back key with nothing open by asking
// whether to quit the game.
#pragma once

#include "ui/lobby_ui_base.h"

namespace qm {

class LobbyUI_Ready : public LobbyUI_Base {
 public:
  void OnEvent(EventMessage& msg) override;
};

class LobbyUI_Running : public LobbyUI_Base {
 public:
  static constexpr const char* kQuitText = "Localize_Common_185";
  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;
  // The quit question: confirm quits, cancel stays.
  void OnNothingPopupToClose() override;
};

}  // namespace qm
