/*
 * Loads a scene in timed steps: it unloads unused assets, waits briefly, then loads either
 * synchronously or through a watched asynchronous operation. SetParams starts the steps. For an
 * asynchronous load OnUpdate notes that it is held, SetAfterLoading lets it activate, and a second
 * routine marks completion. The results reach the polling main state through isLoad_ and
 * isCompleted_, which RemoveScene resets, so they have to be read before the loader is removed.
 */
#include "app/flow/scene_load_state.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {
namespace {

// The clearing wait counts game time, but a load asked for while the game
// is paused (time scale 0) must not hang: then it counts real time.
double GameDelta() {
  const Time& time = Engine::Get().time();
  return time.timeScale > 0 ? time.deltaTime : time.unscaledDeltaTime;
}

constexpr double kTimeSlack = 1e-6;

}  // namespace

AsyncOperation* SceneLoadState::AsyncState() const { return load_ ? load_->InFlight() : nullptr; }

// False until an asynchronous load is held, which makes callers try SetAfterLoading on each
// update; that call does nothing before the hold and nothing once activation is allowed.
bool SceneLoadState::IsActiveScene() const {
  if (load_ && isLoad_) return load_->allowed;
  return isCompleted_;
}

void SceneLoadState::SetParams(ParamSet stateParams) {
  GameSubState_Base::SetParams(std::move(stateParams));
  // Steps of an earlier load are stopped before the flags are reset, so they cannot set them again
  // for the new scene.
  StopSteps();
  load_.reset();
  isCompleted_ = false;
  isLoad_ = false;
  if (IsType<std::string>(StateParams)) {
    sceneName_ = Cast<std::string>(StateParams)->item1;
    isAsyncLoad_ = true;
  } else if (IsType<std::string, bool>(StateParams)) {
    const auto* p = Cast<std::string, bool>(StateParams);
    sceneName_ = p->item1;
    isAsyncLoad_ = p->item2;
  } else {
    Log::Error("SceneLoadState: expected a scene name (EventParam<std::string> or <std::string, bool>)");
    sceneName_.clear();
    return;
  }
  StartMainStep();
}

TaskOptions SceneLoadState::OwnerTask() const {
  TaskOptions options;
  options.segment = TaskSegment::Scaled;
  options.owner = Owner ? &Owner->gameObject() : nullptr;
  return options;
}

void SceneLoadState::StartMainStep() {
  struct Clearing {
    bool unloaded = false;
    bool firstCheck = true;
    double elapsed = 0;
    double waitLeft = 0;
  };
  auto clearing = std::make_shared<Clearing>();
  Routine routine;
  routine
      .Then([clearing] {
        AsyncOperation* unload = Engine::Get().scenes().UnloadUnusedAssets();
        if (!unload || unload->isDone()) {
          clearing->unloaded = true;
        } else {
          unload->completed = [clearing] { clearing->unloaded = true; };
        }
        return Wait::Next();
      })
      .Then([clearing] {
        // The first check adds nothing, because that frame's delta passed before the unloading was
        // asked for.
        if (!clearing->firstCheck) clearing->elapsed += GameDelta();
        clearing->firstCheck = false;
        if (clearing->unloaded) return Wait::Next();
        return Wait::Frame().Again();
      })
      .Then([clearing] {
        // Never more than 0.1 s; at the next frame when the unloading took 0.5 s or more.
        clearing->waitLeft = std::min(0.5 - clearing->elapsed, 0.1);
        return Wait::Frame();
      })
      .Then([clearing] {
        clearing->waitLeft -= GameDelta();
        // The slack treats a leftover of rounding size as zero, so it does not cost another frame.
        if (clearing->waitLeft > kTimeSlack) return Wait::Frame().Again();
        return Wait::Next();
      })
      .Then([this] {
        SceneManager& scenes = Engine::Get().scenes();
        if (!isAsyncLoad_) {
          if (!scenes.LoadScene(sceneName_)) Log::Error("SceneLoadState: scene '" + sceneName_ + "' did not load");
          // No watch exists on this path, so IsActiveScene answers from isCompleted_ and callers
          // see the scene as loaded, active and complete together.
          isCompleted_ = true;
          isLoad_ = true;
          return Wait::Done();
        }
        load_ = SceneLoadWatch::Start(sceneName_);
        if (!load_) Log::Error("SceneLoadState: no scene named '" + sceneName_ + "' to load");
        return Wait::Done();
      });
  mainStep_ = Engine::Get().tasks().Start(std::move(routine), OwnerTask());
}

void SceneLoadState::OnUpdate() {
  if (!load_ || isLoad_) return;
  // Latched: once the hold has been seen, isLoad_ stays set while the load goes on past it.
  if (load_->IsHeld()) isLoad_ = true;
}

void SceneLoadState::SetAfterLoading() {
  if (!load_ || !isLoad_ || load_->allowed) return;
  load_->Allow();
  // The routine holds the watch weakly, so it does not keep it alive; a watch that is gone ends
  // the wait just as a finished one does.
  std::weak_ptr<SceneLoadWatch> watch = load_;
  Routine routine;
  routine.WaitUntil([watch] {
           auto w = watch.lock();
           return !w || w->done || !w->operation;
         })
      .Do([this] { isCompleted_ = true; });
  activationStep_ = Engine::Get().tasks().Start(std::move(routine), OwnerTask());
}

void SceneLoadState::StopSteps() {
  // TryGet lets this run without an engine; the handles are then simply cleared.
  if (Engine* engine = Engine::TryGet()) {
    engine->tasks().Stop(mainStep_);
    engine->tasks().Stop(activationStep_);
  }
  mainStep_ = {};
  activationStep_ = {};
}

void SceneLoadState::RemoveScene() {
  if (load_) load_->Allow();
  // The steps stop before the watch is dropped, since the activation step takes an expired watch
  // as its end and would set isCompleted_.
  StopSteps();
  load_.reset();
  isCompleted_ = false;
  isLoad_ = false;
}

void SceneLoadState::OnExit() {
  GameSubState_Base::OnExit();
  RemoveScene();
}

}  // namespace qm
