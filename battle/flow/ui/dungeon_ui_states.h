// The battle scene's UI states: DungeonUI_Ready while the battle scene
// loads, DungeonUI_Running while the battle runs. Plain for now; the battle's
// popup router and HUD sub-state join them on the battle display's side.
#pragma once

#include "ui/ui_state_base.h"

namespace qm {

class DungeonUI_Base : public UIState_Base {
 public:
  void SetParams(ParamSet stateParams) override { UIState_Base::SetParams(std::move(stateParams)); }
  void OnUpdate() override { UIState_Base::OnUpdate(); }
};

class DungeonUI_Ready : public DungeonUI_Base {};

class DungeonUI_Running : public DungeonUI_Base {};

}  // namespace qm
