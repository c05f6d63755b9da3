/*
 * Hides a control, waits as a tagged task, then runs the callback and shows and plays the control.
 */
#include "ui/ui_delayed_close.h"

#include <utility>

#include "engine/core/engine.h"
#include "ui/ui_path.h"

namespace qm {

void DelayedCloseControl::Start(std::string_view tag, float seconds, Ref<AnimationPlayer> control,
                                std::function<void()> onClosable) {
  // Must run before tag_ changes, or the earlier wait could no longer be stopped by its tag.
  Stop();
  tag_ = std::string(tag);
  opening_ = std::make_shared<int>(0);
  SetShown(control, false);
  std::weak_ptr<int> opening = opening_;
  Engine::Get().tasks().After(
      seconds,
      [opening, control, onClosable = std::move(onClosable)] {
        // Expired once Stop or a new Start has dropped the token.
        if (opening.expired()) return;
        if (onClosable) onClosable();
        SetShown(control, true);
        if (AnimationPlayer* player = control.Get()) player->OnPlay();
      },
      TaskOptions{TaskSegment::Scaled, tag_});
}

void DelayedCloseControl::Stop() {
  if (!tag_.empty()) Engine::Get().tasks().StopTag(tag_);
  opening_.reset();
}

}  // namespace qm
