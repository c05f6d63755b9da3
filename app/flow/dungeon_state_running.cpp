#include "app/flow/dungeon_state_running.h"

#include "app/event_state_manager.h"
#include "app/flow/game_state_trace.h"
#include "app/pool_manager.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle/flow/rules/game_dungeon_pvp_state.h"
#include "battle/flow/ui/dungeon_ui_states.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_actor.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "ui/ui_state_manager.h"

namespace qm {

void DungeonState_Running::SetParams(ParamSet stateParams) {
  DungeonState_Base::SetParams(std::move(stateParams));
  SetNextUIState();
}

void DungeonState_Running::SetNextUIState() {
  if (UIStateManager* ui = UIStateManager::Registered()) ui->SetNextStateImmediately<DungeonUI_Running>();
}

void DungeonState_Running::OnEnter() {
  GameStateTrace::Enter(*this);
  switch (Data::Game().DungeonType) {
    case eDungeonType::Arena:
      DungeonState = Owner ? Owner->AddSubStateImmediately<GameDungeonArenaState>() : nullptr;
      break;
    case eDungeonType::PvP:
      DungeonState = Owner ? Owner->AddSubStateImmediately<GameDungeonPvPState>() : nullptr;
      break;
    default:
      break;
  }
  if (UIStateManager* ui = UIStateManager::Registered())
    if (!ui->GetSubState<UITutorialState>()) tutorialState_ = ui->AddSubStateImmediately<UITutorialState>();
  Util::WaitSecond([] { EventStateManager::Send(EventName::OnStartDungeon); }, 1, TaskSegment::Scaled);
}

void DungeonState_Running::OnExit() {
  DungeonState_Base::OnExit();
  if (ActorManager* actors = ActorManager::Registered()) actors->Clear();
  if (Pool* bullets = PoolManager::BulletPool()) bullets->DespawnAll();
  if (Pool* effects = PoolManager::EffectPool()) effects->DespawnAll();
  if (DungeonState && Owner) Owner->RemoveSubState(DungeonState);
  DungeonState = nullptr;
  if (UIStateManager* ui = UIStateManager::Registered(); ui && tutorialState_) ui->SetRemoveSubStateImmediately(tutorialState_);
  tutorialState_ = nullptr;
}

}  // namespace qm
