// The lobby's scene UI states: LobbyUI_Ready waits for the lobby's running
// game state ("CompletedLoading"), then LobbyUI_Running owns every lobby
// popup (its router turns each "Open...Popup" message into the popup state
// of that name), starts battles behind the transition, runs the end of the
// arena season and answers a back key with nothing open by asking whether
// to quit. It hosts the lobby shell beside it.
#pragma once

#include <functional>
#include <string>

#include "data/season_result_param.h"
#include "ui/lobby_ui_base.h"

namespace qm {


// What the lobby asks of the game flow above it: `enterBattle` switches the
// game-state hub at once to the battle's first state; `isBattleLoading`
// tells whether that state still loads its scene; `changeScene` reports the
// scene now shown to the scene manager. The game flow sets them for its
// engine; unset, the first two do nothing and the third tells the UI.
struct LobbyGameFlow {
  std::function<void()> enterBattle;
  std::function<bool()> isBattleLoading;
  std::function<void(int sceneType)> changeScene;
  static LobbyGameFlow& Current();
};

class LobbyUI_Ready : public LobbyUI_Base {
 public:
  void OnEvent(EventMessage& msg) override;
};

class LobbyUI_Running : public LobbyUI_Base {
 public:
  static constexpr const char* kQuitText = "Localize_Common_185";
  static constexpr const char* kSeasonOverText = "Localize_Common_43";
  static constexpr const char* kSeasonStartText = "Localize_Common_44";
  static constexpr float kBattleLoadMargin = 1;  // scaled seconds after the battle scene is in

  void OnEnter() override;
  void OnExit() override;
  void OnActive() override;
  void OnEvent(EventMessage& msg) override;
  // The quit question: confirm quits, cancel stays.
  void OnNothingPopupToClose() override;

  // Covers the screen, switches to the battle and keeps the cover up until
  // the battle scene is in and a second of game time has passed.
  static void OnDungeonScene();
  // The end of the arena season, unless something holds it back.
  void CheckSeason();
  // The transition's wait after a battle switch: false while the battle
  // loads its scene, then true once more than a second has passed.
  static std::function<bool()> BattleLoadWait();
  // Opens the popup a router message names; null for none.
  UISubState_Base* RoutePopup(const EventMessage& msg);

 private:
  void OnSeasonAlertClosed();
};

}  // namespace qm
