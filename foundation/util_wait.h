// Util's time scale, elapsed-time tests and timed waits. Every pause and
// slow-motion request sets the time scale through SetTimeScale, so the
// developer speed-up (AddTimeScale) stays in force across them. The waits are
// frame tasks of the engine's scheduler: the first step runs inside the call.
#pragma once

#include <functional>
#include <string>

#include "engine/core/scheduler.h"
#include "foundation/date_time.h"

namespace qm::Util {

// The engine's time scale.
float timeScale();
// Sets the engine's time scale to AddTimeScale + value.
void SetTimeScale(float value);
// The developer addend, 0 at start; only the developer tools set it.
float AddTimeScale();
void SetAddTimeScale(float addend);

// Strict: exactly reaching the duration is not enough.
bool IsPassTime(float startTime, float duration);          // scaled game seconds
bool IsPassUnscaledTime(float startTime, float duration);  // real seconds
bool IsPassTime(DateTime time, float duration);            // the game clock

// Calls back after `second` seconds of the segment's time.
TaskHandle WaitSecond(std::function<void()> functionVoid, float second, TaskSegment segment = TaskSegment::Scaled,
                      std::string tag = {});
// Calls back after `frame` frames; with 0 or fewer, before returning.
TaskHandle WaitFrame(std::function<void()> functionVoid, int frame = 1, TaskSegment segment = TaskSegment::Scaled);
// Tests func now and then once a frame; when it holds, drops func and calls
// complete (before returning when it already holds).
TaskHandle WaitFunc(std::function<bool()> func, std::function<void()> complete, TaskSegment segment);
// The same task, not started, for callers that start it themselves.
Routine WaitFunc(std::function<bool()> func, std::function<void()> complete);

// A counter from source to destination, not started: each frame source moves
// by (destination - source) / duration x the frame's real time and callback
// gets it; once more than duration seconds of the game clock have passed it
// ends, giving exactly destination to complete (or to callback without one).
Routine WaitCount(float source, float destination, float duration, std::function<void(float)> callback,
                  std::function<void(float)> complete = {});

}  // namespace qm::Util
