// The UI hub the game runs with until the UI framework's hub lands: bound as
// the UI hub and as the scene UI, it stands in for the title screen (prints
// the loading progress and answers "OnLoadingComplete" with "OnGotoScene")
// and for the start-up's popups (alerts, terms, tracking consent, prologue),
// which it keeps open until they are answered: by the back key, by a test
// through Confirm and PressBack, or by itself after `autoAnswerSeconds` of
// real time. Created on first use, kept for the whole run.
#pragma once

#include <string>
#include <vector>

#include "app/alert_popup_param.h"
#include "app/popup_callback.h"
#include "app/scene_ui.h"
#include "foundation/event_receiver.h"
#include "foundation/singleton.h"

namespace qm {

class StandInUIHub : public MonoSingletonWithCreateDontDestory<StandInUIHub>, public IEventReceiver, public ISceneUI {
 public:
  enum class PopupKind { Alert, Terms, Consent, Prologue };
  struct Popup {
    PopupKind kind = PopupKind::Alert;
    AlertPopupParam alert;  // for alerts
    PopupCallback callback;  // for the others
    double openedAt = 0;    // real seconds
  };

  // Answer each popup by confirming it after this many real seconds; below
  // 0 popups wait for Confirm or PressBack.
  double autoAnswerSeconds = -1;
  // Print "Loading 86%" for each progress report.
  bool printProgress = true;
  // Keep what reached the hub in the lists below (tests); a long run turns it off.
  bool keepRecord = true;

  // What reached the hub.
  std::vector<std::string> messages;
  std::vector<float> progress;
  std::vector<std::string> uiRequests;  // "TitleUI_Ready", "LobbyUI_Ready", "OnChangeScene 1", "CreateLobbyModels"
  std::vector<Popup> openPopups;        // oldest first
  int alertsOpened = 0;

  const Popup* TopPopup() const { return openPopups.empty() ? nullptr : &openPopups.back(); }
  // The player confirms the top popup: an alert closes, then runs its confirm
  // action; the terms are accepted, then close; the consent popup closes;
  // the prologue's pages end ("OnGotoScene", once), then it closes.
  bool Confirm();
  // The back key: sends "ClosePopup" to the hub, which closes the top popup
  // when it may be closed.
  void PressBack();

  void EnterTitleUI() override { Note("TitleUI_Ready"); }
  void RequestLobbyUI() override { Note("LobbyUI_Ready"); }
  void OnChangeScene(eSceneType type) override { Note("OnChangeScene " + std::to_string(int(type))); }
  void CreateLobbyModels() override { Note("CreateLobbyModels"); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Dispatch(EventMessage& msg) override;

 private:
  void Note(std::string request) {
    if (keepRecord) uiRequests.push_back(std::move(request));
  }
  void Open(Popup popup);
  // Removes the top popup and runs its close action once.
  void CloseTop();
};

}  // namespace qm
