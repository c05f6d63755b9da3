// The base of the lobby's scene UI states and of the title's first one.
#pragma once

#include "ui/ui_state_base.h"

namespace qm {

class LobbyUI_Base : public UIState_Base {
 public:
  void SetParams(ParamSet stateParams) override { UIState_Base::SetParams(std::move(stateParams)); }
  void OnUpdate() override { UIState_Base::OnUpdate(); }
};

}  // namespace qm
