// The stand-in for the lobby popups whose screens come with later work (the
// season result, the PvP hub): it opens like them, closes itself a frame
// later and runs its opener's close action once, so the flows that wait for
// those popups go on. The reward popup's stand-in grants and saves what it is
// given at entry, as the battle's does, before it reveals and closes.
#pragma once

#include "app/popup_callback.h"
#include "lobby/tutorial/ui_reward_popup_stand_in.h"
#include "engine/core/scheduler.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

class UIPopupRegistry;

class UIStandInPopupState : public UISubState_Base {
 public:
  void OnEnter() override;
  void OnExit() override;

 private:
  PopupCallback callback_;
  TaskHandle close_;
};

class StandInSeasonResultPopupState : public UIStandInPopupState {};
class StandInRewardPopupState : public UIRewardPopupStandIn {};
class StandInChallengePvPPopupState : public UIStandInPopupState {};

// The popup states the lobby opens by name: the alert and the stand-ins
// under the names of the popups they stand for (the game flow adds the
// battle's pre-battle popup). A name already registered
// (the real popup) is left as it is.
void RegisterLobbyPopups(UIPopupRegistry& registry);

}  // namespace qm
