/*
 * Holds the pending notifications in memory and writes the whole list to a JSON file after each
 * change. The constructor reads that file back, so a CancelAll in a later run also clears what an
 * earlier run scheduled. Entries leave the list only through CancelAll, including those whose
 * moment has passed.
 */
#include "services/local_notifications.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/service_settings.h"
#include "services/stand_in_file.h"

namespace qm {
namespace {

// One entry with a missing or wrongly typed field rejects the whole file, so the constructor reads
// the fields without testing them again.
bool ValidList(const JsonValue& file) {
  const JsonValue* list = file.Find("notifications");
  if (!list || !list->IsArray()) return false;
  for (const JsonValue& n : list->Items())
    if (!n.IsObject() || !n["id"].IsString() || !n["title"].IsString() || !n["fireAt"].IsInteger()) return false;
  return true;
}

}  // namespace

DesktopNotificationScheduler::DesktopNotificationScheduler() : path_(StandInPath("notifications.json")) {
  const JsonValue file = ReadStandInFile(path_, ValidList).value;
  if (const JsonValue* list = file.Find("notifications")) {
    const int64_t now = Engine::Get().device().clock.UnixMilliseconds();
    for (const JsonValue& n : list->Items()) {
      const int64_t at = n["fireAt"].AsInt64();
      // `seconds` is worked out anew from now: a moment 90000 ms ahead gives 90.0, a past one a
      // negative number.
      scheduled_.push_back({std::string(n["id"].AsString()), std::string(n["title"].AsString()),
                            double(at - now) / 1000.0, at});
    }
  }
}

void DesktopNotificationScheduler::CancelAll() {
  // With nothing pending the file is not rewritten.
  if (scheduled_.empty()) return;
  scheduled_.clear();
  Save();
}

void DesktopNotificationScheduler::Schedule(const std::string& id, const std::string& title, double seconds) {
  Engine& engine = Engine::Get();
  const int64_t at = engine.device().clock.UnixMilliseconds() + int64_t(std::llround(seconds * 1000));
  // A repeated id adds a second entry; it does not replace the first.
  scheduled_.push_back({id, title, seconds, at});
  Save();
  if (engine.config().headless || ServiceSettings::Get().printNotifications)
    Log::Info("Notification " + id + " \"" + title + "\" in " + std::to_string(int64_t(seconds)) + " s");
}

// `seconds` is left out because it only holds relative to the moment of scheduling; the
// constructor derives it from `fireAt`.
void DesktopNotificationScheduler::Save() const {
  JsonValue list = JsonValue::MakeArray();
  for (const Scheduled& s : scheduled_) {
    JsonValue n = JsonValue::MakeObject();
    n.Set("id", s.id);
    n.Set("title", s.title);
    n.Set("fireAt", s.fireAtMs);
    list.Push(std::move(n));
  }
  JsonValue file = JsonValue::MakeObject();
  file.Set("notifications", std::move(list));
  WriteStandInFile(path_, file);
}

}  // namespace qm
