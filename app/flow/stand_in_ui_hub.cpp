/*
 * Receives the game's UI messages and answers them itself, keeping open popups in a stack whose
 * last entry is the one acted on. Dispatch turns messages into popups, log lines or a reply to the
 * game-state hub. Confirm, the back key and the timed answer in Update all end a popup through
 * CloseTop, which runs its close action. Those actions can lead back into the hub, so the order of
 * removing a popup and running its actions matters.
 */
#include "app/flow/stand_in_ui_hub.h"

#include <cmath>

#include "app/game_state_manager.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "foundation/event_name.h"
#include "foundation/game_constants.h"
#include "foundation/ui_hub_link.h"

namespace qm {
namespace {

double RealNow() { return Engine::Get().time().unscaledTime; }

void Run(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

void StandInUIHub::Awake() {
  MonoSingletonWithCreateDontDestory<StandInUIHub>::Awake();
  UIHubLink::BindTo<StandInUIHub>();
  SceneUI::Bind(this);
}

void StandInUIHub::OnDestroy() {
  // Unbinds only if this hub is still the bound one, so a scene UI bound since then keeps its
  // place.
  if (SceneUI::Get() == this) SceneUI::Bind(nullptr);
  MonoSingletonWithCreateDontDestory<StandInUIHub>::OnDestroy();
}

void StandInUIHub::Dispatch(EventMessage& msg) {
  if (keepRecord) messages.push_back(msg.Msg);
  if (msg.Msg == EventName::OnLoadingProgress) {
    if (IsType<float>(msg.InParams)) {
      float value = Cast<float>(msg.InParams)->item1;
      if (keepRecord) progress.push_back(value);
      // Rounded rather than cut off: 0.857 becomes 85.7 and prints as 86%.
      if (printProgress) Log::Info("Loading " + std::to_string(int(std::lround(value * 100))) + "%");
    }
  } else if (msg.Msg == EventName::OnLoadingComplete) {
    // The title screen's answer: loading is over, go on to the next scene.
    GameStateManager::Send(EventName::OnGotoScene);
  } else if (msg.Msg == EventName::OpenAlertPopup) {
    if (IsType<AlertPopupParam>(msg.InParams)) {
      Popup popup;
      popup.alert = Cast<AlertPopupParam>(msg.InParams)->item1;
      ++alertsOpened;
      Log::Warning("Alert: " + popup.alert.Description());
      Open(std::move(popup));
    }
  } else if (msg.Msg == EventName::OpenTermsPopup || msg.Msg == EventName::OpenATTPopup ||
             msg.Msg == EventName::OpenProloguePopup) {
    Popup popup;
    popup.kind = msg.Msg == EventName::OpenTermsPopup ? PopupKind::Terms
                 : msg.Msg == EventName::OpenATTPopup ? PopupKind::Consent
                                                       : PopupKind::Prologue;
    if (IsType<PopupCallback>(msg.InParams)) popup.callback = Cast<PopupCallback>(msg.InParams)->item1;
    if (popup.kind == PopupKind::Prologue) {
      // Written and saved when the prologue opens, not when it closes, so the mark stands even if
      // the run ends while it is still showing.
      Engine::Get().prefs().SetInt(std::string(PlayerPrefsName::PROLOGUE), 1);
      Engine::Get().prefs().Save();
    }
    Log::Info("Popup: " + msg.Msg.substr(4));
    Open(std::move(popup));
  } else if (msg.Msg == EventName::ClosePopup) {
    const Popup* top = TopPopup();
    // An alert that forbids closing stays open and the message has no effect; popups of the other
    // kinds can always be closed this way.
    if (top && (top->kind != PopupKind::Alert || top->alert.IsPossibleClose())) CloseTop();
  }
}

void StandInUIHub::Open(Popup popup) {
  popup.openedAt = RealNow();
  openPopups.push_back(std::move(popup));
}

void StandInUIHub::CloseTop() {
  if (openPopups.empty()) return;
  // The action is copied out first because pop_back destroys the popup that owns it. It runs after
  // the pop, so a popup it opens is not the one removed.
  std::function<void()> close = openPopups.back().kind == PopupKind::Alert ? openPopups.back().alert.OnCloseCallback()
                                                                            : openPopups.back().callback.OnCloseCallback();
  openPopups.pop_back();
  Run(close);
}

bool StandInUIHub::Confirm() {
  if (openPopups.empty()) return false;
  // A copy, since CloseTop destroys the stack entry before an alert's confirm action is run from
  // it.
  Popup popup = openPopups.back();
  switch (popup.kind) {
    case PopupKind::Alert:
      CloseTop();
      // Confirming an alert runs both of its actions, the close action first.
      Run(popup.alert.OnConfirmCallback());
      break;
    case PopupKind::Terms:
      Run(popup.callback.OnConfirmCallback());
      CloseTop();
      break;
    case PopupKind::Consent:
      CloseTop();
      break;
    case PopupKind::Prologue:
      // The message and the close action can both reach TitleState_Running::OnGotoScene, whose
      // goToScene_ flag lets the hand-over begin only once.
      GameStateManager::Send(EventName::OnGotoScene);
      CloseTop();
      break;
  }
  return true;
}

void StandInUIHub::PressBack() {
  // Goes through the hub's own event entry, so a key press is subject to the same closing rule as
  // a "ClosePopup" sent from elsewhere.
  OnEvent(EventMessageManager::CreateMessage(EventName::ClosePopup), true);
}

void StandInUIHub::Update() {
  // The back key (Escape in a window) reaches the hub as "ClosePopup".
  if (InputState* input = Engine::Get().FindService<InputState>(); input && input->backKeyDown()) PressBack();
  if (autoAnswerSeconds < 0 || openPopups.empty()) return;
  // Only the top popup's age counts, and at most one is answered per update. With a limit of 2, a
  // popup opened at 10.0 s is confirmed on the first update at or after 12.0 s, even while the
  // game is paused.
  if (RealNow() - openPopups.back().openedAt >= autoAnswerSeconds) Confirm();
}

}  // namespace qm
