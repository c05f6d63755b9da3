// The reminders scheduled while the game is in the background: leaving with
// notifications on schedules the return reminders after 24, 48 and 72 hours,
// the season-end reminder, and the single soonest game-state reminder worth
// sending; coming back cancels them all. Kept for the whole run.
#pragma once

#include <memory>
#include <vector>

#include "foundation/singleton.h"
#include "services/local_notifications.h"
#include "services/local_push_data.h"

namespace qm {

class LocalPushManager : public MonoSingletonWithCreateDontDestory<LocalPushManager> {
 public:
  std::vector<std::unique_ptr<LocalPushData>> PushList;

  // Another service (tests); the desktop's scheduler is made on first use.
  void Use(std::unique_ptr<ILocalNotificationService> service) { service_ = std::move(service); }
  ILocalNotificationService& service();
  // Asks for permission, then fills the list with the six kinds.
  void Initialize();
  // Pushable kinds first, then the soonest.
  static bool Comparer(const LocalPushData& a, const LocalPushData& b);

 protected:
  void OnApplicationFocus(bool focused) override;

 private:
  void ScheduleAll();
  std::unique_ptr<ILocalNotificationService> service_;
};

}  // namespace qm
