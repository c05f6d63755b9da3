// Keyed countdowns: a Timer refreshes its callbacks with the elapsed seconds
// every few frames and completes once its duration has passed, then loops or
// ends. TimerRealtime measures on the game clock, TimerRuntime on game time.
// TimerManager arms them by key; screens add callbacks and start them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/date_time.h"

namespace qm {

enum class eTimerLoopType { None = 0, Loop = 1 };

// A callback with an identity, so the same callback is held once: a member
// function of an object (Of) or an explicit (target, id) pair (Keyed). An
// anonymous function matches nothing, so each addition of one is held.
template <class... A>
struct TimerAction {
  std::function<void(A...)> call;
  const void* target = nullptr;
  std::type_index methodType = typeid(void);
  unsigned char method[16] = {};

  TimerAction() = default;
  TimerAction(std::function<void(A...)> fn) : call(std::move(fn)) {}  // NOLINT: anonymous callbacks read naturally

  template <class C>
  static TimerAction Of(C* object, void (C::*member)(A...)) {
    static_assert(sizeof(member) <= sizeof(method), "member pointer too large");
    TimerAction action([object, member](A... args) { (object->*member)(args...); });
    action.target = object;
    action.methodType = typeid(member);
    std::memcpy(action.method, &member, sizeof(member));
    return action;
  }
  static TimerAction Keyed(const void* target, int id, std::function<void(A...)> fn) {
    TimerAction action(std::move(fn));
    action.target = target;
    action.methodType = typeid(int);
    std::memcpy(action.method, &id, sizeof(id));
    return action;
  }

  bool SameAs(const TimerAction& other) const {
    return target && target == other.target && methodType == other.methodType &&
           std::memcmp(method, other.method, sizeof(method)) == 0;
  }
};

using TimerEvent = TimerAction<double>;
using TimerCallback = TimerAction<>;

// Timers are shared objects made by TimerManager: their frame task holds
// them weakly, so a timer killed by its own completion is not freed under it.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  virtual ~Timer() = default;

  std::string Key;
  double duration = 0;  // seconds until completion
  eTimerLoopType loopType = eTimerLoopType::None;
  int loopCount = -1;   // further cycles after the first; -1 endless
  int reflashFrame = 0; // frames left out between two refreshes
  std::vector<TimerEvent> onEvent;
  std::vector<TimerCallback> onComplete;
  std::vector<TimerCallback> onClose;  // run at most once, then cleared
  std::function<void(Timer&)> onKill;   // set by the manager

  Timer& SetLoop(eTimerLoopType type, int count);
  Timer& AddEvent(TimerEvent callback);
  Timer& RemoveEvent(const TimerEvent& callback);
  Timer& AddComplete(TimerCallback callback);
  Timer& RemoveComplete(const TimerCallback& callback);
  Timer& AddClose(TimerCallback callback);
  Timer& SetComplete(TimerCallback callback);
  Timer& SetClose(TimerCallback callback);

  // Stops the key's frame tasks, runs the close callbacks left, clears all callbacks.
  virtual void Dispose();
  // Starts (or restarts) refreshing, and refreshes the callbacks at once.
  virtual void OnBuild();
  // One refresh.
  virtual void Process() = 0;

 protected:
  // Seconds counted for the refresh callbacks at OnBuild.
  virtual double Elapsed() const = 0;
  // A new cycle begins after a completion.
  virtual void Restart() = 0;
  void Refresh(double elapsed);
  // Completion: callbacks, close callbacks, then the next cycle or the end.
  void Complete();

  // Counts re-armings and disposals, so a completion whose callbacks re-armed
  // this key does not go on with the old cycle.
  uint64_t arming_ = 0;
};

// Measures each cycle on the game clock from curTime, so pauses of the time
// scale and skipped frames cost no accuracy.
class TimerRealtime : public Timer {
 public:
  DateTime curTime;  // the current cycle's start on the game clock
  void Process() override;

 protected:
  double Elapsed() const override;
  void Restart() override;
};

// Counts game time (scaled seconds) from curTime.
class TimerRuntime : public Timer {
 public:
  double curTime = 0;  // seconds counted so far
  void OnBuild() override;
  void Process() override;

 protected:
  double Elapsed() const override { return curTime; }
  void Restart() override { curTime = 0; }

 private:
  double lastGameTime_ = 0;  // game time at the last count
};

}  // namespace qm
