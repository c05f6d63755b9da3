// The start-up tests' view of the real UI: it installs the UI framework,
// records what reaches the UI hub (message names, loading progress) and the
// scene UI requests, names the top popup of the scene UI state, and answers
// it as a player would (confirm, the back key), also by itself after a wait.
#pragma once

#include <string>
#include <vector>

#include "app/alert_popup_param.h"
#include "app/flow/ui_startup.h"
#include "app/scene_ui.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "lobby/lobby_scene_binding.h"
#include "popups/pvp_offers_settings/first_start_popups.h"
#include "ui/ui_state_base.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"

namespace qm::testing {

class UIProbe : public ISceneUI {
 public:
  enum class PopupKind { Alert, Terms, Consent, Prologue, Other };
  struct Popup {
    PopupKind kind = PopupKind::Other;
    AlertPopupParam alert;  // for alerts
  };

  // Confirm the top popup once it has stood this many real seconds; below 0 never.
  double autoAnswerSeconds = -1;
  std::vector<std::string> messages;
  std::vector<float> progress;
  std::vector<std::string> uiRequests;  // "TitleUI_Ready", "LobbyUI_Ready", "OnChangeScene 1", "CreateLobbyModels"
  int alertsOpened = 0;

  explicit UIProbe(Engine& engine) : engine_(engine) {
    InstallGameUI(engine);
    SceneUI::Bind(this);
    Recorder::probe = this;
    UIStateManager::Instance().AddSubStateImmediately<Recorder>();
  }
  ~UIProbe() override {
    Recorder::probe = nullptr;
    if (SceneUI::Get() == this) SceneUI::Bind(nullptr);
  }
  UIProbe(const UIProbe&) = delete;
  UIProbe& operator=(const UIProbe&) = delete;

  void EnterTitleUI() override {
    uiRequests.push_back("TitleUI_Ready");
    real_.EnterTitleUI();
  }
  void RequestLobbyUI() override {
    uiRequests.push_back("LobbyUI_Ready");
    real_.RequestLobbyUI();
  }
  void OnChangeScene(eSceneType type) override {
    uiRequests.push_back("OnChangeScene " + std::to_string(int(type)));
    real_.OnChangeScene(type);
  }
  void CreateLobbyModels() override { uiRequests.push_back("CreateLobbyModels"); }

  // The innermost top popup of the current scene UI state; null when none.
  const Popup* TopPopup() {
    UISubState_Base* top = Top();
    if (!top) return nullptr;
    top_ = Popup();
    if (auto* alert = dynamic_cast<UIAlertPopupState*>(top)) {
      top_.kind = PopupKind::Alert;
      if (alert->Model) top_.alert = alert->Model->Param;
    } else if (dynamic_cast<UITermsPopupState*>(top)) {
      top_.kind = PopupKind::Terms;
    } else if (dynamic_cast<UIATTPopupState*>(top)) {
      top_.kind = PopupKind::Consent;
    } else if (dynamic_cast<UIProloguePopupState*>(top)) {
      top_.kind = PopupKind::Prologue;
    }
    return &top_;
  }
  // The player confirms the top popup: an alert's confirm button, the terms
  // accepted, the consent page's button, the prologue's page ended.
  bool Confirm() {
    UISubState_Base* top = Top();
    if (!top) return false;
    if (auto* alert = dynamic_cast<UIAlertPopupState*>(top); alert && alert->Model)
      alert->Model->OnButtonClick(ePopupButtonType::Confirm);
    else if (auto* terms = dynamic_cast<UITermsPopupState*>(top); terms && terms->Model)
      terms->View() ? terms->View()->OnConfirmClick() : void();
    else if (auto* consent = dynamic_cast<UIATTPopupState*>(top); consent && consent->Model)
      consent->Model->ContentsModel->Callback.onConfirmCallback();
    else if (auto* prologue = dynamic_cast<UIProloguePopupState*>(top); prologue && prologue->Model)
      prologue->Model->OnEnd();
    else
      return false;
    return true;
  }
  // The back key.
  void PressBack() { UIStateManager::Send(EventName::ClosePopup); }

  // After each stepped frame: the automatic answer.
  void AfterFrame() {
    UISubState_Base* top = Top();
    double now = engine_.time().unscaledTime;
    if (top != seen_) {
      seen_ = top;
      seenAt_ = now;
    }
    if (top && autoAnswerSeconds >= 0 && now - seenAt_ >= autoAnswerSeconds) {
      Confirm();
      seen_ = nullptr;
    }
  }

 private:
  // Beside every scene UI state on the hub, newest sub-state first, so it hears everything.
  class Recorder : public UISubState_Base {
   public:
    static inline UIProbe* probe = nullptr;
    void OnEvent(EventMessage& msg) override {
      UISubState_Base::OnEvent(msg);
      if (!probe) return;
      probe->messages.push_back(msg.Msg);
      if (msg.Msg == EventName::OpenAlertPopup) ++probe->alertsOpened;
      if (msg.Msg == EventName::OnLoadingProgress && IsType<float>(msg.InParams))
        probe->progress.push_back(Cast<float>(msg.InParams)->item1);
    }
  };

  UISubState_Base* Top() const {
    UIState_Base* scene = UIStateManager::IsValid() ? UIStateManager::Instance().GetCurState() : nullptr;
    UISubState_Base* top = scene ? scene->Popup : nullptr;
    while (top && top->Popup) top = top->Popup;
    return top;
  }

  Engine& engine_;
  LobbySceneBinding real_;
  Popup top_;
  UISubState_Base* seen_ = nullptr;
  double seenAt_ = 0;
};

}  // namespace qm::testing
