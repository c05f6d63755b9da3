/*
 * Keeps one timer per key and drives the daily check. The Set methods go through Arm, which finds
 * or makes the timer and leaves it cleared; the caller then adds callbacks and calls OnBuild to
 * start it. The daily check runs in a circle: the completion of its timer leads to the check, and
 * the check arms the next timer.
 */
#include "app/timer_manager.h"

#include "app/event_state_manager.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/util_wait.h"

namespace qm {

template <class T>
T& TimerManager::Arm(std::string_view key) {
  std::string name(key);
  std::shared_ptr<Timer>& slot = TimerDict[name];
  // An empty slot and a timer of the other kind both fail the cast, so both get a fresh timer with
  // default loop settings.
  if (!dynamic_cast<T*>(slot.get())) {
    // A timer of the other kind goes quietly: its task must not outlive it.
    if (slot) slot->Dispose();
    auto fresh = std::make_shared<T>();
    fresh->Key = name;
    slot = fresh;
  }
  std::shared_ptr<Timer> held = slot;  // a close callback may touch the dictionary
  held->Dispose();
  held->onKill = [this](Timer& timer) { Kill(timer); };
  return static_cast<T&>(*held);
}

TimerRealtime& TimerManager::SetTimerRealtime(std::string_view key, DateTime start, double durationSeconds,
                                              int reflashFrame) {
  TimerRealtime& timer = Arm<TimerRealtime>(key);
  timer.duration = durationSeconds;
  timer.reflashFrame = reflashFrame;
  timer.curTime = start;
  return timer;
}

TimerRealtime& TimerManager::SetTimerRealtime(std::string_view key, DateTime start, TimeSpan duration,
                                              int reflashFrame) {
  return SetTimerRealtime(key, start, duration.TotalSeconds(), reflashFrame);
}

TimerRuntime& TimerManager::SetTimerRuntime(std::string_view key, double counted, double durationSeconds,
                                            int reflashFrame) {
  TimerRuntime& timer = Arm<TimerRuntime>(key);
  timer.duration = durationSeconds;
  timer.reflashFrame = reflashFrame;
  timer.curTime = counted;
  return timer;
}

Timer* TimerManager::GetTimer(std::string_view key) const {
  auto it = TimerDict.find(std::string(key));
  return it == TimerDict.end() ? nullptr : it->second.get();
}

void TimerManager::StopTimer(std::string_view key) {
  if (Timer* timer = GetTimer(key)) Kill(*timer);
}

// Erasing comes before Dispose, so a close callback that arms the same key gets an entry that
// stays. The pointer comparison keeps a timer already replaced under its key from removing its
// successor.
void TimerManager::Kill(Timer& timer) {
  // Kept alive until Dispose has run: the kill may come from the timer's own completion.
  std::shared_ptr<Timer> held = timer.shared_from_this();
  auto it = TimerDict.find(timer.Key);
  if (it != TimerDict.end() && it->second == held) TimerDict.erase(it);
  held->Dispose();
}

int TimerManager::GetPassDay(DateTime startTime) {
  // Dividing before subtracting counts midnights, not spans of 24 hours: from 23:00 to 01:00 the
  // next day gives 1. A start on a later day gives a negative count.
  return int(UtilTime::Now().Ticks / kTicksPerDay - startTime.Ticks / kTicksPerDay);
}

TimeSpan TimerManager::GetRemainDayTime() {
  DateTime now = UtilTime::Now();
  // At 22:30 this gives 1.5 hours; exactly at midnight the remainder is 0 and the result is a
  // whole day, never zero.
  return TimeSpan(kTicksPerDay - now.Ticks % kTicksPerDay);
}

void TimerManager::CheckPassDayToProcess() {
  if (passDayCheck && passDayCheck()) {
    EventStateManager::Send(EventName::OnNewDay);
    EventStateManager::Send(EventName::OnCheckSeason);
  }
  // Runs whether or not a day began, because the timer does not loop by itself and the daily check
  // would otherwise end here.
  StartRemainDay();
}

void TimerManager::StartRemainDay() {
  Timer& timer = SetTimerRealtime(RemainDayKey, UtilTime::Now(), GetRemainDayTime(), 10);
  timer.AddComplete(TimerCallback::Keyed(this, 0, [] {
    Util::WaitSecond([] { TimerManager::Instance().CheckPassDayToProcess(); }, 0.5f);
  }));
  timer.OnBuild();
}

}  // namespace qm
