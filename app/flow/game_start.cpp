/*
 * Starts the boot from a component in a scene, and registers the start-up components by the names
 * scene files use.
 */
#include "app/flow/game_start.h"

#include "app/flow/game_scene_manager.h"
#include "app/flow/game_start_manager.h"
#include "app/flow/title_manager.h"
#include "app/game_manager.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"

namespace qm {

void GameStart::Start() {
  // Asks IsValid() first because Instance() creates the manager, which would make each later
  // GameStart look like the first one.
  if (GameStartManager::IsValid()) return;
  GameStartManager::Instance().GameStart();
}

void RegisterStartupComponents(ComponentRegistry& registry) {
  registry.Register<GameStart>("GameStart");
  registry.Register<GameManager>("GameManager");
  registry.Register<GameSceneManager>("GameSceneManager");
  registry.Register<TitleManager>("TitleManager");
}

void RegisterStartupComponents(Engine& engine) { RegisterStartupComponents(engine.Service<ComponentRegistry>()); }

}  // namespace qm
