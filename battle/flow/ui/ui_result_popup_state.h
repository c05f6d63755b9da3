// The state of a battle result popup (win or defeat, arena or PvP): it
// freezes the battle and stops the music while open, and the back key never
// closes it; the battle scene lifts the lock (SetPossibleClose) when it is
// left after "LobbyScene", so leaving takes it down.
#pragma once

#include "app/sound_manager.h"
#include "battle/flow/ui/battle_freeze.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

template <class TModel, class TView>
class UIResultPopupState : public UIPopupSubState<TModel, TView> {
 public:
  void OnEnter() override {
    this->IsCanClose = false;
    UIPopupSubState<TModel, TView>::OnEnter();
    BattleFreeze::Enter();
    if (SoundManager::IsValid()) SoundManager::Instance().OnStopBGM();
  }
  void OnExit() override {
    UIPopupSubState<TModel, TView>::OnExit();
    BattleFreeze::Exit();
  }
  bool IsPossibleClose() override { return this->IsCanClose; }
};

}  // namespace qm
