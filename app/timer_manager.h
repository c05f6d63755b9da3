// The keyed timers of every screen, and the clock of the daily reset: at each
// midnight of the game clock the timer "RemainDay" completes, the check asks
// the game data's day rule whether a new day began (it advances the profile,
// catching up several days at once), broadcasts "OnNewDay" and
// "OnCheckSeason" when it did, and arms the next midnight. A plain manager
// created on first use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/timer.h"
#include "foundation/singleton.h"

namespace qm {

class TimerManager : public Singleton<TimerManager> {
 public:
  static constexpr std::string_view RemainDayKey = "RemainDay";

  // Arms the key's timer of the asked kind, not yet started: its old close
  // callbacks run once, its other callbacks are cleared; loop settings stay.
  TimerRealtime& SetTimerRealtime(std::string_view key, DateTime start, double durationSeconds, int reflashFrame);
  TimerRealtime& SetTimerRealtime(std::string_view key, DateTime start, TimeSpan duration, int reflashFrame);
  TimerRuntime& SetTimerRuntime(std::string_view key, double counted, double durationSeconds, int reflashFrame);

  Timer* GetTimer(std::string_view key) const;
  bool IsTimer(std::string_view key) const { return GetTimer(key) != nullptr; }
  void StopTimer(std::string_view key);

  // The game data's day rule, which the data layer sets when the profile is
  // loaded: true when a new day began. Unset, no day ever begins.
  std::function<bool()> passDayCheck;

  void OnStart() { CheckPassDayToProcess(); }
  void CheckPassDayToProcess();
  void StartRemainDay();

  // Midnights of the game clock since `startTime`.
  static int GetPassDay(DateTime startTime);
  // From now until the game clock's next midnight.
  static TimeSpan GetRemainDayTime();

  std::unordered_map<std::string, std::shared_ptr<Timer>> TimerDict;

 private:
  template <class T>
  T& Arm(std::string_view key);
  void Kill(Timer& timer);
};

}  // namespace qm
