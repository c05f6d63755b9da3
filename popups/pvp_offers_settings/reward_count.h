// A number counted from one value to another over seconds of real time, one
// step a frame, as the reward popups show a holding growing to what a grant
// made: it keeps counting while the game is paused and always ends on the
// last value, whatever the frame times were.
#pragma once

#include <functional>

#include "engine/core/scheduler.h"

namespace qm::RewardCount {

// `step` gets `from` at once, a value on the way each frame, and `to` last
// once `seconds` have passed; the task ends then.
TaskHandle Start(float from, float to, float seconds, std::function<void(float)> step, const TaskOptions& options);

}  // namespace qm::RewardCount
