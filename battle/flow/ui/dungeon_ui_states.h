// The battle scene's UI states: DungeonUI_Ready while the battle scene
// loads, DungeonUI_Running while the battle runs. The running state owns the
// battle's popups: it opens each popup request in its way, clears the
// closable popups when the battle ends, and maps the back key with no popup
// open to the pause (arena) or the surrender question (PvP).
#pragma once

#include "ui/ui_state_base.h"

namespace qm {

class DungeonUI_Base : public UIState_Base {
 public:
  void SetParams(ParamSet stateParams) override { UIState_Base::SetParams(std::move(stateParams)); }
  void OnUpdate() override { UIState_Base::OnUpdate(); }
};

class DungeonUI_Ready : public DungeonUI_Base {};

class DungeonUI_Running : public DungeonUI_Base {
 public:
  // Set once the battle stopped (time over, the end phase or its end): the
  // back key then opens nothing, so no give-up can write a second result.
  bool isStopDungeon = false;

  void OnEnter() override;
  void OnEvent(EventMessage& msg) override;
  void OnNothingPopupToClose() override;
  virtual void OnPrecache() {}
};

}  // namespace qm
