/*
 * Covers a scene change with the UITransition when one exists, and otherwise runs the same
 * callbacks as a scheduled routine.
 */
#include "app/scene_transition.h"

#include <memory>

#include "app/ui_transition.h"
#include "engine/core/engine.h"

namespace qm {

UITransition* SceneTransition::Find() { return Engine::Get().world().FindObjectOfType<UITransition>(true); }

void SceneTransition::Show(bool isTip, std::function<void()> onFadeIn, std::function<bool()> waitFunc) {
  if (UITransition* transition = Find()) {
    // The actions go in before Show: a transition without clips covers the
    // screen inside Show itself.
    transition->SetFadeIn(std::move(onFadeIn)).SetFadeWait(nullptr, std::move(waitFunc));
    transition->Show(isTip);
    return;
  }
  Routine routine;
  routine.WaitFrames(1)
      .Do(std::move(onFadeIn))
      .Then([waitFunc = std::move(waitFunc)] {
        if (!waitFunc || waitFunc()) return Wait::Next();
        return Wait::Seconds(kWaitPoll).Again();
      });
  TaskOptions options;
  // Unscaled time keeps the polling going while game time is slowed or paused.
  options.segment = TaskSegment::Unscaled;
  options.tag = "SceneTransition";
  Engine::Get().tasks().Start(std::move(routine), options);
}

}  // namespace qm
