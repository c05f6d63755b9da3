// What the game asks of the platform's local-notification service, and the
// desktop's scheduler: it keeps what is scheduled (id, title, moment) in
// "notifications.json" so it lasts past the run, and a headless run (or the
// settings) prints each one scheduled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class ILocalNotificationService {
 public:
  virtual ~ILocalNotificationService() = default;
  virtual void RequestPermission(bool alert, bool badge, bool sound) = 0;
  virtual void CancelAll() = 0;
  // A one-time notification with a title and no body, `seconds` from now.
  virtual void Schedule(const std::string& id, const std::string& title, double seconds) = 0;
};

class DesktopNotificationScheduler : public ILocalNotificationService {
 public:
  struct Scheduled {
    std::string id;
    std::string title;
    double seconds = 0;      // after scheduling
    int64_t fireAtMs = 0;    // device UTC milliseconds
  };

  DesktopNotificationScheduler();
  void RequestPermission(bool alert, bool badge, bool sound) override { permissionAsked = alert || badge || sound; }
  void CancelAll() override;
  void Schedule(const std::string& id, const std::string& title, double seconds) override;
  const std::vector<Scheduled>& scheduled() const { return scheduled_; }

  bool permissionAsked = false;

 private:
  void Save() const;
  std::string path_;
  std::vector<Scheduled> scheduled_;
};

}  // namespace qm
