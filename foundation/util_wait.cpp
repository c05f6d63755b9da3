/*
 * Builds timed waits as two-step routines: the first step returns the wait or sets up the state,
 * the second runs the callback. WaitSecond, WaitFrame and the WaitFunc that takes a segment start
 * their routine and return its task handle; the other WaitFunc and WaitCount return an unstarted
 * routine. Callbacks are moved into the routine, so what they refer to must outlive the task. The
 * time scale functions share one addend, kept as an engine service.
 */
#include "foundation/util_wait.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "foundation/game_clock.h"

namespace qm::Util {
namespace {
struct TimeScaleAddend {
  float value = 0;
};
}  // namespace

float timeScale() { return Engine::Get().time().timeScale; }
// Never below 0: a negative scale would run the game's clocks backwards.
void SetTimeScale(float value) { Engine::Get().time().timeScale = std::max(0.0f, AddTimeScale() + value); }
float AddTimeScale() { return Engine::Get().Service<TimeScaleAddend>().value; }
// Only stores the addend: the engine's scale stays as it is until the next SetTimeScale. With an
// addend of 0.5, SetTimeScale(1) then gives 1.5.
void SetAddTimeScale(float addend) { Engine::Get().Service<TimeScaleAddend>().value = addend; }

bool IsPassTime(float startTime, float duration) { return float(Engine::Get().time().time) - startTime > duration; }
bool IsPassUnscaledTime(float startTime, float duration) {
  return float(Engine::Get().time().unscaledTime) - startTime > duration;
}
bool IsPassTime(DateTime time, float duration) { return (UtilTime::Now() - time).TotalSeconds() > double(duration); }

TaskHandle WaitSecond(std::function<void()> functionVoid, float second, TaskSegment segment, std::string tag) {
  Routine routine{[second] { return Wait::Seconds(second); },
                  [f = std::move(functionVoid)] {
                    if (f) f();
                    return Wait::Done();
                  }};
  TaskOptions options;
  options.segment = segment;
  options.tag = std::move(tag);
  return Engine::Get().tasks().Start(std::move(routine), options);
}

TaskHandle WaitFrame(std::function<void()> functionVoid, int frame, TaskSegment segment) {
  Routine routine{[frame] { return Wait::Frames(frame); },
                  [f = std::move(functionVoid)] {
                    if (f) f();
                    return Wait::Done();
                  }};
  TaskOptions options;
  options.segment = segment;
  return Engine::Get().tasks().Start(std::move(routine), options);
}

Routine WaitFunc(std::function<bool()> func, std::function<void()> complete) {
  // The condition is shared with the wait so the task can drop it once it holds.
  auto held = std::make_shared<std::function<bool()>>(std::move(func));
  return Routine{[held] {
                   return Wait::Until([held] {
                     // An empty func counts as a condition that already holds. The answer is kept
                     // in done because the function, with all it captured, is released before
                     // returning.
                     bool done = !*held || (*held)();
                     if (done) *held = nullptr;
                     return done;
                   });
                 },
                 [c = std::move(complete)] {
                   if (c) c();
                   return Wait::Done();
                 }};
}

TaskHandle WaitFunc(std::function<bool()> func, std::function<void()> complete, TaskSegment segment) {
  TaskOptions options;
  options.segment = segment;
  return Engine::Get().tasks().Start(WaitFunc(std::move(func), std::move(complete)), options);
}

Routine WaitCount(float source, float destination, float duration, std::function<void(float)> callback,
                  std::function<void(float)> complete) {
  struct Count {
    float source, destination, duration, step = 0;
    DateTime start;
    std::function<void(float)> callback, complete;
  };
  // Both steps work on this one Count, so the start time and running value set by one are seen by
  // the other.
  auto count = std::make_shared<Count>(Count{source, destination, duration, 0, {}, std::move(callback), std::move(complete)});
  return Routine{[count] {
                   // A zero or negative duration holds the value and ends at the next test.
                   count->step = count->duration > 0 ? (count->destination - count->source) / count->duration : 0;
                   // Time counts from the routine's first step, not from the call to WaitCount, so
                   // a routine may be built early and started later.
                   count->start = UtilTime::Now();
                   return Wait::Next();
                 },
                 [count] {
                   // The end is tested before the value moves, so the last call gets the exact
                   // destination and not a sum of frame steps.
                   if (IsPassTime(count->start, count->duration)) {
                     count->source = count->destination;
                     if (count->complete) count->complete(count->destination);
                     else if (count->callback) count->callback(count->destination);
                     return Wait::Done();
                   }
                   // From 100 to 200 over 2 seconds the step is 50 a second, so a frame of 0.1
                   // seconds adds 5.
                   count->source += count->step * float(Engine::Get().time().unscaledDeltaTime);
                   if (count->callback) count->callback(count->source);
                   return Wait::Frame().Again();
                 }};
}

}  // namespace qm::Util
