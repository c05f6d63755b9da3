// The start manager: created by the first scene's GameStart and kept for the
// whole run. It records which scene the application started in, loads the
// persistent scene "GlobalScene" (activation held until 90 %), then hands
// over to the title or, when the run started inside another scene, to the
// whole loading sequence without the title. It also warms the pooled battle
// units before the first battle.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/scene_load_watch.h"
#include "engine/core/scheduler.h"
#include "foundation/singleton.h"

namespace qm {

class AsyncOperation;

// A pooled battle unit or turret whose behaviour graph the warm-up
// initialises; the battle units implement it.
class IBehaviorTreeWarmUp {
 public:
  virtual ~IBehaviorTreeWarmUp() = default;
  virtual void InitializeBehaviorTree() = 0;
};

class GameStartManager : public MonoSingletonWithCreateDontDestory<GameStartManager> {
 public:
  static constexpr int kWarmUpUnitPasses = 10;
  static constexpr int kWarmUpTurretPasses = 2;

  // The scene active when the application started; empty until recorded.
  std::string StartSceneName;

  // Records the start scene, then loads "GlobalScene" when it is not loaded
  // yet; started in "GlobalScene" itself, the title begins at once.
  void GameStart();
  // The load of "GlobalScene" and the hand-over that follows.
  TaskHandle CorStart();
  // The load of "GlobalScene" in flight; null before it starts and once done.
  AsyncOperation* AsyncState() const;

  // Reads the localisation once, then takes the idle "Character" and
  // "Monster" copies of the actor pool (ten passes) and "Turret" (two
  // passes), initialises their behaviour graphs and returns them.
  void RebuildPerformance();

  // Whether the run started in a scene that shows the title.
  static bool IsTitleStart(std::string_view sceneName);

 private:
  std::shared_ptr<SceneLoadWatch> load_;
};

}  // namespace qm
