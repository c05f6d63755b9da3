// The game sub-state that loads one scene: the title, lobby and battle main
// states add it with the scene's name, watch its flags, let the new scene
// activate when they are ready (an asynchronous load holds at 0.9 until
// then) and remove it once it reports completion. Its timed steps run on the
// game-state hub, so they survive the scene change they cause.
//
// Parameters: EventParam<std::string> (asynchronous) or
// EventParam<std::string, bool> (asynchronous when true, else synchronous).
#pragma once

#include <memory>
#include <string>

#include "app/game_state_base.h"
#include "app/scene_load_watch.h"
#include "engine/core/scheduler.h"

namespace qm {

class AsyncOperation;

class SceneLoadState : public GameSubState_Base {
 public:
  // The scene is loaded and active.
  bool IsCompleted() const { return isCompleted_; }
  // The asynchronous load reached 0.9, or the synchronous load finished.
  bool IsLoad() const { return isLoad_; }
  // The load in flight; null before it starts, for a synchronous load, once
  // the load is done and after removal.
  AsyncOperation* AsyncState() const;
  bool IsAsyncLoad() const { return isAsyncLoad_; }
  const std::string& SceneName() const { return sceneName_; }

  // For an asynchronous load held at 0.9: whether activation was allowed;
  // otherwise IsCompleted.
  bool IsActiveScene() const;
  // For an asynchronous load held at 0.9: lets the scene activate and waits
  // for it to finish; otherwise nothing.
  void SetAfterLoading();
  // Lets a held scene activate (no scene stays half loaded), stops the
  // loader's steps and resets its flags.
  void RemoveScene();

  void SetParams(ParamSet stateParams) override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  void StartMainStep();
  TaskOptions OwnerTask() const;
  void StopSteps();

  bool isCompleted_ = false;
  bool isLoad_ = false;
  bool isAsyncLoad_ = true;
  std::string sceneName_;
  std::shared_ptr<SceneLoadWatch> load_;
  TaskHandle mainStep_;
  TaskHandle activationStep_;
};

}  // namespace qm
