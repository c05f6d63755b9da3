/*
 * Turns losing and regaining focus into scheduling and cancelling. ScheduleAll queues the fixed
 * reminders, then ranks the kinds in PushList and queues at most one of them. Initialize must have
 * filled PushList by then, or only the fixed reminders go out.
 */
#include "services/local_push_manager.h"

#include <algorithm>

#include "app/localize_manager.h"
#include "data/data.h"

namespace qm {

// A service set with Use before the first call keeps the desktop scheduler from being created at
// all.
ILocalNotificationService& LocalPushManager::service() {
  if (!service_) service_ = std::make_unique<DesktopNotificationScheduler>();
  return *service_;
}

void LocalPushManager::Initialize() {
  service().RequestPermission(true, true, true);
  // Clearing first keeps a second Initialize from doubling the kinds.
  PushList.clear();
  PushList.push_back(std::make_unique<LocalPushData_QuestDaily>());
  PushList.push_back(std::make_unique<LocalPushData_FreeCardPack>());
  PushList.push_back(std::make_unique<LocalPushData_ArtifactUpgrade>());
  PushList.push_back(std::make_unique<LocalPushData_BuildingUpgrade>());
  PushList.push_back(std::make_unique<LocalPushData_GoldMine>());
  PushList.push_back(std::make_unique<LocalPushData_GemMine>());
}

// Reads both items afresh on each call. ScheduleAll sorts by the same rule on stored values, so a
// change of order has to be made in both places.
bool LocalPushManager::Comparer(const LocalPushData& a, const LocalPushData& b) {
  const bool pushA = a.IsPush(), pushB = b.IsPush();
  if (pushA != pushB) return pushA;
  return a.GetRemainTime() < b.GetRemainTime();
}

void LocalPushManager::OnApplicationFocus(bool focused) {
  if (focused) {
    // Runs whatever the option says, so reminders queued before notifications were switched off
    // are removed too.
    service().CancelAll();
    return;
  }
  if (Data::Option().isNotification) ScheduleAll();
}

void LocalPushManager::ScheduleAll() {
  ILocalNotificationService& notifications = service();
  const std::string comeBack = LocalizeManager::Localize("Localize_PushMessage_1");
  notifications.Schedule("noti_24hour", comeBack, 86400);
  notifications.Schedule("noti_48hour", comeBack, 172800);
  notifications.Schedule("noti_72hour", comeBack, 259200);
  // A season with 20 hours left gives 7 hours, or 25200 seconds; at 13 hours or less no reminder
  // is queued.
  const double seasonEnd = (Data::User().GetSeasonRemainTime() - TimeSpan::FromHours(13)).TotalSeconds();
  if (seasonEnd > 0) notifications.Schedule("noti_Season13h", LocalizeManager::Localize("Localize_PushMessage_4"), seasonEnd);
  if (PushList.empty()) return;
  // Each kind's answers are read once, so the order cannot shift while sorting.
  struct Entry {
    std::unique_ptr<LocalPushData> data;
    bool push;
    TimeSpan remain;
  };
  std::vector<Entry> entries;
  for (std::unique_ptr<LocalPushData>& data : PushList) {
    const bool push = data->IsPush();
    const TimeSpan remain = data->GetRemainTime();
    // Ownership moves out here, leaving null pointers in PushList until it is refilled after the
    // sort.
    entries.push_back({std::move(data), push, remain});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.push != b.push) return a.push;
    return a.remain < b.remain;
  });
  PushList.clear();
  for (Entry& entry : entries) PushList.push_back(std::move(entry.data));
  const Entry& first = entries.front();
  // Pushable kinds sort first, so if the front one is not pushable, none is. Its `data` has
  // already moved back, which is why key and text come from PushList.
  if (first.push)
    notifications.Schedule(PushList.front()->key, LocalizeManager::Localize(PushList.front()->textKey),
                           first.remain.TotalSeconds());
}

}  // namespace qm
