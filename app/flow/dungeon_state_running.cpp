/*
 * Runs a battle from its start to its clean-up. SetParams binds the hooks through which battle
 * code reaches the lobby and the arena rules, and switches the UI; OnEnter adds the rules
 * sub-state for the battle type and sends the start event later. OnExit undoes this in order:
 * actors first, then the pools, then the rules and the tutorial sub-state.
 */
#include "app/flow/dungeon_state_running.h"

#include "app/event_state_manager.h"
#include "app/flow/game_state_trace.h"
#include "app/flow/lobby_state_ready.h"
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
#include "lobby/tutorial/tutorial_battle_pages.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "ui/ui_state_manager.h"

namespace qm {

// The hooks capture nothing and look the state manager up at each call, so they hold no pointer to
// a state that may be gone. Binding again for the next battle just assigns them anew.
void BindBattleGameFlow() {
  BattleGameFlow& flow = BattleGameFlow::Current();
  flow.enterLobby = [] { GameStateManager::Instance().SetNextStateImmediately<LobbyState_Ready>(); };
  flow.isLobbyEntered = [] {
    GameStateManager* hub = GameStateManager::Registered();
    return hub && dynamic_cast<LobbyState_Ready*>(hub->GetCurrentState()) != nullptr;
  };
  flow.isLobbyLoading = [] {
    GameStateManager* hub = GameStateManager::Registered();
    auto* lobby = hub ? dynamic_cast<LobbyState_Ready*>(hub->GetCurrentState()) : nullptr;
    // The lobby counts as loading for as long as it holds a scene loader.
    return lobby && lobby->SceneLoader != nullptr;
  };
  BattleTutorialHooks::Current().summon = []() -> std::optional<Routine> {
    GameStateManager* hub = GameStateManager::Registered();
    auto* rules = hub ? hub->GetSubState<GameDungeonArenaState>() : nullptr;
    // Without arena rules running there is no summon routine to hand out, and the caller gets an
    // empty optional.
    if (!rules) return std::nullopt;
    return rules->CorSummon();
  };
}

void DungeonState_Running::SetParams(ParamSet stateParams) {
  DungeonState_Base::SetParams(std::move(stateParams));
  BindBattleGameFlow();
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
  // Added only when the UI has no tutorial sub-state yet. Otherwise tutorialState_ stays null, and
  // OnExit leaves the one that was already there alone.
  if (UIStateManager* ui = UIStateManager::Registered())
    if (!ui->GetSubState<UITutorialState>()) tutorialState_ = ui->AddSubStateImmediately<UITutorialState>();
  Util::WaitSecond([] { EventStateManager::Send(EventName::OnStartDungeon); }, 1, TaskSegment::Scaled);
}

void DungeonState_Running::OnExit() {
  DungeonState_Base::OnExit();
  if (ActorManager* actors = ActorManager::Registered()) {
    // The loops below walk snapshots, so an OnExit that changes the dictionary does not disturb
    // the walk.
    actors->Clear();
    // Turrets and obstacles stand under the scene's objects: back to the pool
    // before the scene goes, or the pool loses them with it.
    for (GameActor* turret : actors->TurretDict.Snapshot()) turret->OnExit();
    actors->TurretDict.Clear();
    for (GameActor* obstacle : actors->ObstacleDict.Snapshot()) obstacle->OnExit();
    actors->ObstacleDict.Clear();
  }
  // Only battle actors come from the actor pool: one no registry holds (the
  // actor a slot held mid-aim as the battle stopped) goes back with the rest.
  if (Pool* actors = PoolManager::ActorPool()) actors->DespawnAll();
  if (Pool* bullets = PoolManager::BulletPool()) bullets->DespawnAll();
  if (Pool* effects = PoolManager::EffectPool()) effects->DespawnAll();
  if (DungeonState && Owner) Owner->RemoveSubState(DungeonState);
  // Cleared even without an Owner, so no pointer to the rules outlives the battle.
  DungeonState = nullptr;
  if (UIStateManager* ui = UIStateManager::Registered(); ui && tutorialState_) ui->SetRemoveSubStateImmediately(tutorialState_);
  tutorialState_ = nullptr;
}

}  // namespace qm
