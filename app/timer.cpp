#include "app/timer.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "foundation/game_clock.h"

namespace qm {
namespace {

template <class V, class T>
void AddUnique(V& list, T callback) {
  for (const auto& held : list)
    if (held.SameAs(callback)) return;
  list.push_back(std::move(callback));
}

template <class V, class T>
void RemoveSame(V& list, const T& callback) {
  std::erase_if(list, [&](const auto& held) { return held.SameAs(callback); });
}

}  // namespace

Timer& Timer::SetLoop(eTimerLoopType type, int count) {
  loopType = type;
  loopCount = count;
  return *this;
}

Timer& Timer::AddEvent(TimerEvent callback) {
  AddUnique(onEvent, std::move(callback));
  return *this;
}
Timer& Timer::RemoveEvent(const TimerEvent& callback) {
  RemoveSame(onEvent, callback);
  return *this;
}
Timer& Timer::AddComplete(TimerCallback callback) {
  AddUnique(onComplete, std::move(callback));
  return *this;
}
Timer& Timer::RemoveComplete(const TimerCallback& callback) {
  RemoveSame(onComplete, callback);
  return *this;
}
Timer& Timer::AddClose(TimerCallback callback) {
  AddUnique(onClose, std::move(callback));
  return *this;
}
Timer& Timer::SetComplete(TimerCallback callback) {
  onComplete.clear();
  onComplete.push_back(std::move(callback));
  return *this;
}
Timer& Timer::SetClose(TimerCallback callback) {
  onClose.clear();
  onClose.push_back(std::move(callback));
  return *this;
}

void Timer::Dispose() {
  ++arming_;
  if (Engine* engine = Engine::TryGet()) engine->tasks().StopTag(Key);
  // Taken out first: a close callback may arm this key again.
  std::vector<TimerCallback> closing;
  closing.swap(onClose);
  onEvent.clear();
  onComplete.clear();
  for (auto& c : closing)
    if (c.call) c.call();
}

void Timer::OnBuild() {
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.StopTag(Key);
  // The task holds the timer weakly through its key's arming: a disposed or
  // re-armed timer's old task never calls it.
  uint64_t arming = arming_;
  int frames = reflashFrame + 1;
  auto first = std::make_shared<bool>(true);
  TaskOptions options;
  options.segment = TaskSegment::Scaled;
  options.tag = Key;
  std::weak_ptr<Timer> weak = weak_from_this();
  tasks.StartLoop(
      [weak, arming, frames, first] {
        if (!*first) {
          std::shared_ptr<Timer> timer = weak.lock();
          if (!timer || arming != timer->arming_) return Wait::Done();
          timer->Process();
        }
        *first = false;
        return Wait::Frames(frames);
      },
      options);
  Refresh(Elapsed());
}

void Timer::Refresh(double elapsed) {
  // A callback may add or remove callbacks: walk a copy.
  std::vector<TimerEvent> events = onEvent;
  for (auto& e : events)
    if (e.call) e.call(elapsed);
}

void Timer::Complete() {
  uint64_t arming = arming_;
  std::vector<TimerCallback> completing = onComplete;
  for (auto& c : completing) {
    if (c.call) c.call();
    if (arming != arming_) return;  // re-armed or stopped by a callback
  }
  std::vector<TimerCallback> closing;
  closing.swap(onClose);
  for (auto& c : closing) {
    if (c.call) c.call();
    if (arming != arming_) return;
  }
  if (loopType == eTimerLoopType::Loop && loopCount != 0) {
    if (loopCount > 0) --loopCount;
    Restart();
    return;
  }
  if (onKill) {
    onKill(*this);
  } else {
    Dispose();
  }
}

void TimerRealtime::Process() {
  double elapsed = Elapsed();
  uint64_t arming = arming_;
  Refresh(elapsed);
  if (arming != arming_) return;
  if (duration <= elapsed) Complete();
}

double TimerRealtime::Elapsed() const { return (UtilTime::Now() - curTime).TotalSeconds(); }

void TimerRealtime::Restart() { curTime = UtilTime::Now(); }

void TimerRuntime::OnBuild() {
  lastGameTime_ = Engine::Get().time().time;
  Timer::OnBuild();
}

void TimerRuntime::Process() {
  // Every second of game time since the last refresh counts, not only the
  // frame's own, so a refresh every eleventh frame keeps the right pace.
  double now = Engine::Get().time().time;
  curTime += now - lastGameTime_;
  lastGameTime_ = now;
  uint64_t arming = arming_;
  Refresh(curTime);
  if (arming != arming_) return;
  if (curTime >= duration) Complete();
}

}  // namespace qm
