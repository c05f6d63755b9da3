/*
 * Counts a number over time as a scheduler loop that reports each value through a callback.
 */
#include "popups/pvp_offers_settings/reward_count.h"

#include <memory>

#include "engine/core/engine.h"

namespace qm::RewardCount {

TaskHandle Start(float from, float to, float seconds, std::function<void(float)> step, const TaskOptions& options) {
  struct Count {
    double elapsed = 0;
    bool started = false;
  };
  // Shared because the lambda's own copies are const, while the count must change between frames.
  auto count = std::make_shared<Count>();
  return Engine::Get().tasks().StartLoop(
      [=, step = std::move(step)] {
        if (!count->started) {
          count->started = true;
          if (step) step(from);
          return Wait::Frame();
        }
        count->elapsed += Engine::Get().time().unscaledDeltaTime;
        if (count->elapsed >= seconds) {
          if (step) step(to);
          return Wait::Done();
        }
        // From 100 to 200 over 2 s, 0.5 s gives 125. Zero seconds ends above, before this
        // division.
        if (step) step(from + (to - from) * float(count->elapsed / seconds));
        return Wait::Frame();
      },
      options);
}

}  // namespace qm::RewardCount
