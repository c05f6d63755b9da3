/*
 * Runs the lobby as two successive states on the UI state hub, the second taking over when the
 * first hears that loading is complete. Messages reach the running state through OnEvent(), which
 * starts a battle, checks the season or opens a popup from the registry. A battle start and a
 * season's end both hide their switch behind the UI transition and go on without it when none
 * exists. The season's end is a chain of close callbacks: alert, result, reward, then the return
 * to the arena tab.
 */
#include "lobby/lobby_ui.h"

#include "app/alert_popup_param.h"
#include "app/event_state_manager.h"
#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "app/scene_ui.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "lobby/lobby_popup_router.h"
#include "lobby/ui_lobby_state.h"
#include "lobby/ui_stand_in_popup.h"
#include "ui/notice_icon.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_manager.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {

LobbyGameFlow& LobbyGameFlow::Current() { return Engine::Get().Service<LobbyGameFlow>(); }

void LobbyUI_Ready::OnEvent(EventMessage& msg) {
  // The base handles the message first, because the switch below replaces this state.
  LobbyUI_Base::OnEvent(msg);
  if (msg.Msg == UIMessage::CompletedLoading && Owner) Owner->SetNextStateImmediately<LobbyUI_Running>();
}

void LobbyUI_Running::OnEnter() {
  LobbyUI_Base::OnEnter();
  // The game registered its real popups at start-up: the stand-ins fill only
  // the names still missing.
  RegisterLobbyPopups(UIPopupRegistry::Current());
  LobbyGameFlow& flow = LobbyGameFlow::Current();
  if (flow.changeScene)
    flow.changeScene(int(eSceneType::Lobby));
  else if (ISceneUI* ui = SceneUI::Get())
    ui->OnChangeScene(eSceneType::Lobby);
  // The shell is a sub-state beside this one; OnExit() removes it by type, so the two calls must
  // name the same state.
  if (Owner) Owner->AddSubStateImmediately<UILobbyState>();
  if (Data::User().IsSeasonOut()) EventStateManager::Send(EventName::OnCheckSeason);
}

void LobbyUI_Running::OnExit() {
  // The lobby's mark widgets go with its screen; the next lobby's register anew.
  NoticeIconManager::Instance().ClearIcon();
  LobbyUI_Base::OnExit();
  if (Owner) Owner->SetRemoveSubStateImmediately(UIStateType::Of<UILobbyState>());
}

void LobbyUI_Running::OnActive() {
  LobbyUI_Base::OnActive();
  // A season check held back by a popup gets another try here, once the state is active again with
  // no popup open.
  if (!Popup) EventStateManager::Send(EventName::OnCheckSeason);
}

void LobbyUI_Running::OnEvent(EventMessage& msg) {
  LobbyUI_Base::OnEvent(msg);
  if (msg.Msg == EventName::ArenaScene || msg.Msg == EventName::PvPScene) {
    OnDungeonScene();
    const bool arena = msg.Msg == EventName::ArenaScene;
    // Counts one play toward the quests as the switch is requested, not when the battle scene is
    // in.
    Data::Game().AssignQuest(arena ? eQuestTimingType::StagePlay : eQuestTimingType::PvPPlay, nullptr, 1, 1);
  } else if (msg.Msg == EventName::OnCheckSeason) {
    CheckSeason();
  } else if (msg.Msg.rfind("Open", 0) == 0) {
    RoutePopup(msg);
  }
}

// A message can fail at two points, an unlisted name or a state the registry lacks; each is logged
// once per name and opens nothing. The message's parameters go to the popup as they came.
UISubState_Base* LobbyUI_Running::RoutePopup(const EventMessage& msg) {
  const std::string name = LobbyPopupStateName(msg.Msg);
  if (name.empty()) {
    Log::WarnOnce("lobby.route." + msg.Msg, "The lobby opens no popup for \"" + msg.Msg + "\"");
    return nullptr;
  }
  const UIStateType* type = UIPopupRegistry::Current().Find(name);
  if (!type) {
    Log::WarnOnce("lobby.popup." + name, "\"" + msg.Msg + "\" names " + name + ", which the game does not have yet");
    return nullptr;
  }
  return AddPopup(*type, msg.InParams);
}

std::function<bool()> LobbyUI_Running::BattleLoadWait() {
  // The mark is shared, so copies of the returned function keep one time. Each call during loading
  // moves it to now: if the last such call falls at 42.0 seconds, the wait ends just after 43.0.
  // With no loading seen it stays 0.
  auto mark = std::make_shared<float>(0.f);
  return [mark] {
    const LobbyGameFlow& flow = LobbyGameFlow::Current();
    if (flow.isBattleLoading && flow.isBattleLoading()) {
      *mark = float(Engine::Get().time().time);
      return false;
    }
    return Util::IsPassTime(*mark, kBattleLoadMargin);
  };
}

void LobbyUI_Running::OnDungeonScene() {
  auto enter = [] {
    if (const auto& go = LobbyGameFlow::Current().enterBattle) go();
  };
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UITransition* transition = manager ? manager->Transition.Get() : nullptr;
  if (!transition) {
    Log::WarnOnce("lobby.transition", "No transition to cover the battle's start; the battle starts at once");
    enter();
    return;
  }
  transition->Show(true).SetFadeIn(enter).SetFadeWait(nullptr, BattleLoadWait());
}

void LobbyUI_Running::CheckSeason() {
  if (!Data::User().IsSeasonOut() || IsLockClosePopup) return;
  // The flow waits behind the popups that must be seen to their end first.
  for (const char* name : {"UIAlertPopupState", "UICardLevelUpPopupState", "UIArtifactLevelUpPopupState",
                           "UIRewardPopupState", "UIGetRewardSummaryPopupState"})
    if (const UIStateType* type = UIPopupRegistry::Current().Find(name); type && IsCurrentPopupState(*type)) return;
  AlertPopupParam alert = AlertPopupParam::Create()
                              .SetDescription(LocalizeManager::Localize(kSeasonOverText))
                              .SetButtonType({ePopupButtonType::Confirm})
                              .SetCloseCallback([] {
                                // The state is looked up anew when the alert closes, since the
                                // lobby may have been left by then; with another state current
                                // nothing happens.
                                if (auto* lobby = dynamic_cast<LobbyUI_Running*>(UIStateManager::Instance().GetCurState()))
                                  lobby->OnSeasonAlertClosed();
                              });
  UIStateManager::Send(EventName::OpenAlertPopup, std::move(alert));
}

void LobbyUI_Running::OnSeasonAlertClosed() {
  GameData& game = Data::Game();
  UserData& user = game.User();
  // The record is filled before StartSeason() so that it keeps the finished season's values, and
  // the later callbacks carry copies of it. A total of 520 trophies with 15 and 5 still to be
  // animated is recorded as 500.
  SeasonResultParam record;
  record.season = user.season;
  if (const ArenaData* arena = game.GetCurrentArenaData()) record.arenaKey = arena->Key;
  // Without the trophies of a battle whose lobby animation has not run yet.
  record.trophy = user.trophy - game.ArenaTropy - game.ArenaCardTropy;
  user.StartSeason();
  UIStateManager::Send(EventName::OnClearStar);
  auto onResultClosed = [record] {
    const TableArenaData* row = TableData::GetTableArenaData(record.arenaKey);
    RewardData gift(row ? row->season_gift_key : std::string(), 1, eRewardCondition::Arena);
    gift.SetRewardTiming(eRewardTiming::SeasonReward);
    // The tab switch and the toast wait until the reward popup is closed, so they do not compete
    // with it.
    PopupCallback onRewardClosed = PopupCallback().SetCloseCallback([] {
      UIStateManager::Send(EventName::OnForceArenaTab);
      UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(kSeasonStartText)));
    });
    UIStateManager::Send(EventName::OpenRewardPopup, std::move(gift), std::move(onRewardClosed));
  };
  auto showResult = [record, onResultClosed] {
    // The task moves the popups out of the transition's own callback. ClearPopup has to go first,
    // or it would take away the result popup requested after it.
    Engine::Get().tasks().After(0, [record, onResultClosed] {
      UIStateManager::Send(EventName::ClearPopup);
      UIStateManager::Send("OpenSeasonResultPopup", record, PopupCallback().SetCloseCallback(onResultClosed));
    });
  };
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  if (UITransition* transition = manager ? manager->Transition.Get() : nullptr)
    transition->Show(true).SetFadeIn(showResult).SetFadeOut([] {});
  else
    showResult();
}

void LobbyUI_Running::OnNothingPopupToClose() {
  AlertPopupParam ask = AlertPopupParam::Create()
                            .SetDescription(LocalizeManager::Localize(kQuitText))
                            .SetButtonType({ePopupButtonType::Confirm, ePopupButtonType::Cancel})
                            .SetConfirmCallback([] { Engine::Get().RequestQuit(); });
  // The popup type is named here, so the question needs no entry in the router's list.
  AddPopup<UIAlertPopupState>(MakeParamSet(std::move(ask)));
}

}  // namespace qm
