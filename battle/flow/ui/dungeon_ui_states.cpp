#include "battle/flow/ui/dungeon_ui_states.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "battle/flow/ui/ui_battle_info_popups.h"
#include "battle/flow/ui/ui_dungeon_state.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "battle/flow/ui/ui_game_failed_popup.h"
#include "battle/flow/ui/ui_game_pvp_result_popup.h"
#include "battle/flow/ui/ui_pvp_artifact_popup.h"
#include "lobby/tutorial/ui_reward_popup_stand_in.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_actor.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "app/ui_transition.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_manager.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"

namespace qm {
namespace {

using Route = std::function<void(DungeonUI_Running&, const ParamSet&)>;

template <class P>
Route Add() {
  return [](DungeonUI_Running& state, const ParamSet& params) { state.AddPopup<P>(params); };
}
template <class P>
Route AddWithoutParams() {
  return [](DungeonUI_Running& state, const ParamSet&) { state.AddPopup<P>(); };
}
template <class P>
Route AddSingle() {
  return [](DungeonUI_Running& state, const ParamSet& params) { state.AddSinglePopup<P>(params); };
}
template <class P>
Route SetSingle() {
  return [](DungeonUI_Running& state, const ParamSet& params) { state.SetSinglePopup<P>(params); };
}
// Popups of the reward and collection screens and of the developer tools
// sit above the battle screens: they are opened by the state name a later
// layer registers, in the way the table says (on top, or as a single one).
Route ByName(std::string_view message, std::string_view stateName, bool single) {
  return [message = std::string(message), name = std::string(stateName), single](DungeonUI_Running& state,
                                                                                 const ParamSet& params) {
    const UIStateType* type = UIPopupRegistry::Current().Find(name);
    if (!type) {
      Log::WarnOnce("DungeonUI_Running." + name,
                    "\"" + message + "\" names " + name + ", which the game does not have yet");
      return;
    }
    if (single)
      state.AddSinglePopup(*type, params);
    else
      state.AddPopup(*type, params);
  };
}

// By the registered name when a later layer gave one, else the battle's own stand-in.
template <class Fallback>
Route ByNameOr(std::string_view stateName) {
  return [name = std::string(stateName)](DungeonUI_Running& state, const ParamSet& params) {
    if (const UIStateType* type = UIPopupRegistry::Current().Find(name))
      state.AddPopup(*type, params);
    else
      state.AddPopup<Fallback>(params);
  };
}

const std::unordered_map<std::string_view, Route>& Routes() {
  static const std::unordered_map<std::string_view, Route> routes = {
      {EventName::OpenGameClearPopup, Add<UIGameClearPopupState>()},
      {EventName::OpenGameFailedPopup, Add<UIGameFailedPopupState>()},
      {EventName::OpenGamePvPWinPopup, Add<UIGamePvPWinPopupState>()},
      {EventName::OpenGamePvPLosePopup, Add<UIGamePvPLosePopupState>()},
      {EventName::OpenGamePvPSurrenderPopup, Add<UIGamePvPSurrenderPopupState>()},
      {EventName::OpenGamePvPArtifactSelectPopup, Add<UIGamePvPArtifactSelectPopupState>()},
      {EventName::OpenGamePvPArtifactSelectAfterPopup, Add<UIGamePvPArtifactSelectAfterPopupState>()},
      {EventName::OpenPvPWaitngForPlayerPopup, SetSingle<UIPvPWaitngForPlayerPopupState>()},
      {EventName::OpenGamePausePopup, AddSingle<UIGamePausePopupState>()},
      {EventName::OpenGameResultPopup, Add<UIGameResultPopupState>()},
      {EventName::OpenGameSpecialAbilityPopup, AddWithoutParams<UIGameSpecialAbilityPopupState>()},
      {EventName::OpenGameWaveClearPopup, AddWithoutParams<UIGameWaveClearPopupState>()},
      {EventName::OpenArenaMonsterInfoPopupView, Add<UIArenaMonsterInfoPopupState>()},
      {EventName::OpenRewardPopup, ByNameOr<UIRewardPopupStandIn>("UIRewardPopupState")},
      {EventName::OpenRewardSummaryPopup,
       ByName(EventName::OpenRewardSummaryPopup, "UIGetRewardSummaryPopupState", false)},
      {EventName::OpenNewCardPopup, ByName(EventName::OpenNewCardPopup, "UINewCardPopupState", false)},
      {EventName::OpenGameDebugStatPopup, ByName(EventName::OpenGameDebugStatPopup, "UIDebugStatPopupState", true)},
      {EventName::OpenAlertPopup, AddSingle<UIAlertPopupState>()},
  };
  return routes;
}

// On the covered screen: the field is cleared, then the lobby is entered.
void LeaveForLobby() {
  if (ActorManager* actors = ActorManager::Registered()) {
    actors->Clear();
    if (GameActor* portal = actors->PortalActor.Get()) portal->OnExit();
  }
  if (const auto& enter = BattleGameFlow::Current().enterLobby) enter();
}

}  // namespace

BattleGameFlow& BattleGameFlow::Current() { return Engine::Get().Service<BattleGameFlow>(); }

void DungeonUI_Running::OnEnter() {
  DungeonUI_Base::OnEnter();
  isStopDungeon = false;
  const bool arena = Data::Game().DungeonType == eDungeonType::Arena;
  // The display, its effect root and the castle's joystick are found through the scene's UI root.
  if (UIManager::IsValid()) UIManager::Instance()->OnChangeScene(arena ? eSceneType::Arena : eSceneType::PvP);
  if (Owner)
    UIState = arena ? static_cast<UISubState_Base*>(Owner->AddSubState<UIDungeonArenaState>())
                    : static_cast<UISubState_Base*>(Owner->AddSubState<UIDungeonPvPState>());
  lobbyRequested_ = false;
}

void DungeonUI_Running::OnExit() {
  // The result popups refuse the player's close, not the battle's end: each
  // goes now with its exit run, so no freeze of theirs outlives the battle.
  if (PopupFSM)
    for (auto* state : PopupFSM->CurrentStates)
      if (auto* popup = dynamic_cast<UISubState_Base*>(state)) popup->SetPossibleClose(true);
  DungeonUI_Base::OnExit();
  if (Owner && UIState) Owner->RemoveSubState(UIState);
  UIState = nullptr;
}

void DungeonUI_Running::OnLobbyScene() {
  const BattleGameFlow& flow = BattleGameFlow::Current();
  if (lobbyRequested_ || (flow.isLobbyEntered && flow.isLobbyEntered())) return;
  lobbyRequested_ = true;
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UITransition* transition = manager ? manager->Transition.Get() : nullptr;
  if (!transition) {
    Log::WarnOnce("battle.transition", "No transition to cover the way back; the lobby is entered at once");
    LeaveForLobby();
    return;
  }
  // Uncovers a second of game time after the lobby's loader is gone (from 0
  // when the loader was never seen).
  auto mark = std::make_shared<float>(0.f);
  transition->Show(true).SetFadeIn(LeaveForLobby).SetFadeWait(nullptr, [mark] {
    const BattleGameFlow& flow = BattleGameFlow::Current();
    if (flow.isLobbyLoading && flow.isLobbyLoading()) {
      *mark = float(Engine::Get().time().time);
      return false;
    }
    return Util::IsPassTime(*mark, kLobbyLoadMargin);
  });
}

void DungeonUI_Running::OnEvent(EventMessage& msg) {
  DungeonUI_Base::OnEvent(msg);
  const std::string_view m = msg.Msg;
  if (m == EventName::OnTimeOver || m == EventName::OnGameEndDeal || m == EventName::OnGameEnd) {
    isStopDungeon = true;
    if (!IsEmptyPopup()) ClearPopup();
    return;
  }
  if (m == EventName::LobbyScene) {
    OnLobbyScene();
    return;
  }
  // A decided battle no longer pauses, describes its monsters or offers to
  // give up, whoever asks (the HUD's buttons, the back key, regained focus).
  if (isStopDungeon && (m == EventName::OpenGamePausePopup || m == EventName::OpenGamePvPSurrenderPopup ||
                        m == EventName::OpenArenaMonsterInfoPopupView))
    return;
  auto route = Routes().find(m);
  if (route != Routes().end()) route->second(*this, msg.InParams);
}

void DungeonUI_Running::OnNothingPopupToClose() {
  if (isStopDungeon || Data::Game().IsTutorial()) return;
  if (Data::Game().DungeonType == eDungeonType::PvP)
    UIStateManager::Send(EventName::OpenGamePvPSurrenderPopup);
  else
    UIStateManager::Send(EventName::OpenGamePausePopup);
}

}  // namespace qm
