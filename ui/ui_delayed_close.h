// The close control some offers show only after a moment: hidden as the
// offer opens, shown with its clip once the delay of game time has passed.
// The token lives as long as one opening, so late work can tell it is stale.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/animation_player.h"
#include "engine/core/ref.h"

namespace qm {

class DelayedCloseControl {
 public:
  // Hides the control now; after `seconds` runs `onClosable`, then shows and plays it.
  void Start(std::string_view tag, float seconds, Ref<AnimationPlayer> control, std::function<void()> onClosable);
  // Stops the wait and ends the opening.
  void Stop();
  std::weak_ptr<int> Token() const { return opening_; }

 private:
  std::string tag_;
  std::shared_ptr<int> opening_;
};

}  // namespace qm
