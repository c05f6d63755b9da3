// The battle scene's UI states: DungeonUI_Ready while the battle scene
// loads, DungeonUI_Running while the battle runs. The running state owns the
// battle's popups: it opens each popup request in its way, clears the
// closable popups when the battle ends, and maps the back key with no popup
// open to the pause (arena) or the surrender question (PvP). Entering it
// takes the battle scene's UI root and adds the battle display's sub-state.
// On "LobbyScene" it leads the way back: the transition covers the screen,
// the field is cleared and the game flow enters the lobby, which uncovers
// once loaded.
#pragma once

#include <functional>

#include "ui/ui_state_base.h"

namespace qm {

// What the battle's UI asks of the game flow above it on the way back:
// `enterLobby` switches the game-state hub at once to the lobby's first
// state; `isLobbyEntered` tells whether that state is current (a return is
// already under way); `isLobbyLoading` whether it still loads its scene. The
// game flow sets them for its engine; unset, the return only clears the field.
struct BattleGameFlow {
  std::function<void()> enterLobby;
  std::function<bool()> isLobbyEntered;
  std::function<bool()> isLobbyLoading;
  static BattleGameFlow& Current();
};

class DungeonUI_Base : public UIState_Base {
 public:
  void SetParams(ParamSet stateParams) override { UIState_Base::SetParams(std::move(stateParams)); }
  void OnUpdate() override { UIState_Base::OnUpdate(); }
};

class DungeonUI_Ready : public DungeonUI_Base {};

class UISubState_Base;

class DungeonUI_Running : public DungeonUI_Base {
 public:
  // The battle display's sub-state this state added; null while not entered.
  UISubState_Base* UIState = nullptr;
  // Set once the battle stopped (time over, the end phase or its end): the
  // back key then opens nothing, so no give-up can write a second result.
  bool isStopDungeon = false;
  // Game seconds the lobby's scene stands loaded before the transition uncovers it.
  static constexpr float kLobbyLoadMargin = 1;

  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;
  void OnNothingPopupToClose() override;
  virtual void OnPrecache() {}
  // The return to the lobby ("LobbyScene").
  void OnLobbyScene();

 private:
  // A return already asked for: a second confirm starts no second transition.
  bool lobbyRequested_ = false;
};

}  // namespace qm
