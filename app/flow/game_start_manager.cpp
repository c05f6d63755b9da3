/*
 * Loads the persistent scene and decides what follows it. GameStart records the active scene's
 * name and starts CorStart, which loads, allows activation, waits for the end and then enters the
 * title or starts GameSceneManager's sequence. load_ is shared by those steps and by AsyncState.
 * RebuildPerformance is separate and is called late in the loading sequence.
 */
#include "app/flow/game_start_manager.h"

#include "app/flow/game_scene_manager.h"
#include "app/flow/title_state_ready.h"
#include "app/game_manager.h"
#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "app/pool_manager.h"
#include "engine/core/log.h"
#include "foundation/game_constants.h"

namespace qm {

bool GameStartManager::IsTitleStart(std::string_view sceneName) {
  return sceneName == GameConf::GlobalSceneName || sceneName == GameConf::TitleSceneName;
}

void GameStartManager::GameStart() {
  // Recorded before anything loads, since the active scene may change then; CorStart's last step
  // and the terms step both read this name.
  StartSceneName = Engine::Get().scenes().activeSceneName();
  if (!GameManager::IsValid()) {
    CorStart();
  } else if (StartSceneName == GameConf::GlobalSceneName) {
    GameStateManager::Instance().SetNextStateImmediately<TitleState_Ready>();
  }
}

AsyncOperation* GameStartManager::AsyncState() const { return load_ ? load_->InFlight() : nullptr; }

TaskHandle GameStartManager::CorStart() {
  Routine routine;
  routine
      .Then([this] {
        load_ = SceneLoadWatch::Start(std::string(GameConf::GlobalSceneName));
        if (!load_) {
          Log::Error("Start-up stopped: the persistent scene \"GlobalScene\" cannot be loaded");
          // Ends the routine, so the later steps can use load_ without a null check.
          return Wait::Done();
        }
        return Wait::Next();
      })
      .Then([this] {
        // Activation waits until the load stands at 90 %, checked once a frame.
        if (!load_->IsHeld()) return Wait::Frame().Again();
        load_->Allow();
        return Wait::Next();
      })
      .Then([this] { return load_->done ? Wait::Next() : Wait::Frame().Again(); })
      .Do([this] {
        if (IsTitleStart(StartSceneName)) {
          GameStateManager::Instance().SetNextStateImmediately<TitleState_Ready>();
        } else if (GameSceneManager* scenes = GameSceneManager::Instance()) {
          scenes->Initialize();
        } else {
          Log::Error("Start-up stopped: \"GlobalScene\" holds no GameSceneManager");
        }
      });
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &gameObject();
  options.tag = "GameStartManager.CorStart";
  return Engine::Get().tasks().Start(std::move(routine), options);
}

void GameStartManager::RebuildPerformance() {
  LocalizeManager::Localize("Localize_Common_10");
  Pool* pool = PoolManager::ActorPool();
  // Without an actor pool there is nothing to warm up, and the start goes on.
  if (!pool) return;
  // One pass takes a copy of each name, initialises them, then returns them;
  // the idle queue is first in, first out, so each pass meets the next copies.
  auto pass = [pool](std::initializer_list<std::string_view> names) {
    std::vector<GameObject*> copies;
    for (std::string_view name : names)
      if (GameObject* copy = pool->SpawnObject(name)) copies.push_back(copy);
    for (GameObject* copy : copies) {
      std::vector<IBehaviorTreeWarmUp*> units;
      copy->GetComponents(units);
      for (IBehaviorTreeWarmUp* unit : units) unit->InitializeBehaviorTree();
    }
    for (GameObject* copy : copies) pool->Despawn(*copy);
  };
  // With 4 idle "Character" copies, for instance, ten passes reach the first two copies three
  // times and the other two twice.
  for (int i = 0; i < kWarmUpUnitPasses; ++i) pass({"Character", "Monster"});
  for (int i = 0; i < kWarmUpTurretPasses; ++i) pass({"Turret"});
}

}  // namespace qm
