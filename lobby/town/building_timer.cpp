#include "lobby/town/building_timer.h"

#include <utility>

#include "app/timer_manager.h"
#include "data/building_data.h"

namespace qm {

bool JoinBuildingTimer(const BuildingData& building, int refreshFrames, TimerEvent tick, TimerCallback done) {
  TimerManager& timers = TimerManager::Instance();
  if (Timer* timer = timers.GetTimer(building.Key)) {
    // Another screen counts already: its cadence and actions stay as they are.
    timer->AddEvent(std::move(tick));
    timer->AddComplete(std::move(done));
    return false;
  }
  // Measured from the stored stamp, so the countdown ends exactly when the step does.
  TimerRealtime& fresh = timers.SetTimerRealtime(building.Key, DateTime(building.startLevelUpTime),
                                                 building.GetLevelUpTime(), refreshFrames);
  fresh.AddEvent(std::move(tick));
  fresh.AddComplete(std::move(done));
  fresh.OnBuild();
  return true;
}

void LeaveBuildingTimer(const BuildingData& building, const TimerEvent& tick, const TimerCallback& done) {
  if (!TimerManager::IsValid()) return;
  if (Timer* timer = TimerManager::Instance().GetTimer(building.Key)) {
    timer->RemoveEvent(tick);
    timer->RemoveComplete(done);
  }
}

}  // namespace qm
