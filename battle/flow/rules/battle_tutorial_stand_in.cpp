/*
 * Hands a message to the base first, then answers OnStartTutorial with OnStartStage if its
 * parameter is a tutorial type equal to Battle.
 */
#include "battle/flow/rules/battle_tutorial_stand_in.h"

#include "app/event_state_manager.h"
#include "data/table_enums.h"
#include "foundation/event_name.h"

namespace qm {

void BattleTutorialStandIn::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  if (msg.Msg != EventName::OnStartTutorial || !IsType<eTutorialType>(msg.InParams)) return;
  if (Cast<eTutorialType>(msg.InParams)->item1 == eTutorialType::Battle) EventStateManager::Send(EventName::OnStartStage);
}

}  // namespace qm
