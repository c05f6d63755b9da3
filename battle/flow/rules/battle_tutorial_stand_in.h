// Stands in on the UI hub for the battle tutorial until it comes: a first
// battle asks for the tutorial ("OnStartTutorial" with Battle) and waits for
// it to start the stage, so this answers with "OnStartStage" at once and
// completes nothing (the tutorial stays due).
#pragma once

#include "ui/ui_sub_state_base.h"

namespace qm {

class BattleTutorialStandIn : public UISubState_Base {
 public:
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
