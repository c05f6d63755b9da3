/*
 * Runs popup states that close themselves after one frame and answer their opener. OnEnter takes
 * the callback out of the parameters and starts the delayed close; OnExit runs it, so a popup
 * removed before the frame is over still answers.
 */
#include "lobby/ui_stand_in_popup.h"

#include "data/reward_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_param.h"
#include "lobby/lobby_ui.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm {

namespace {

// The opener's callback in the shapes the lobby's flows send.
PopupCallback CallbackOf(const ParamSet& params) {
  if (IsType<PopupCallback>(params)) return Cast<PopupCallback>(params)->item1;
  if (IsType<RewardData, PopupCallback>(params)) return Cast<RewardData, PopupCallback>(params)->item2;
  if (IsType<SeasonResultParam, PopupCallback>(params)) return Cast<SeasonResultParam, PopupCallback>(params)->item2;
  return {};
}

}  // namespace

void UIStandInPopupState::OnEnter() {
  UISubState_Base::OnEnter();
  callback_ = CallbackOf(StateParams);
  Log::Info("A stand-in answers " + UIStateType{&typeid(*this)}.Name() + " and closes");
  close_ = Engine::Get().tasks().Start(Routine{[] { return Wait::Frame(); },
                                               [this] {
                                                 // Forgotten before SelfRemove, so that an OnExit it
                                                 // brings about does not stop the very task that is
                                                 // running this step.
                                                 close_ = {};
                                                 SelfRemove(true);
                                                 return Wait::Done();
                                               }},
                                       TaskOptions{TaskSegment::Unscaled});
}

void UIStandInPopupState::OnExit() {
  if (close_.valid()) Engine::Get().tasks().Stop(close_);
  close_ = {};
  UISubState_Base::OnExit();
  // Moved out and the member reset before the call, so the action runs once, and if it opens this
  // popup again, the new callback is not wiped afterwards.
  std::function<void()> close = std::move(callback_.onCloseCallback);
  callback_ = {};
  if (close) close();
}

void RegisterLobbyPopups(UIPopupRegistry& registry) {
  registry.AddMissing<UIAlertPopupState>("UIAlertPopupState");
  registry.AddMissing<StandInSeasonResultPopupState>("UISeasonResultPopupState");
  registry.AddMissing<StandInRewardPopupState>("UIRewardPopupState");
  registry.AddMissing<StandInChallengePvPPopupState>("UIChallengePvPPopupState");
}

}  // namespace qm
