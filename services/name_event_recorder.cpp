/*
 * Keeps the newest names by dropping the oldest first once kKeptEvents are held, then appending.
 */
#include "services/name_event_recorder.h"

#include "engine/core/log.h"

namespace qm {

void NameEventRecorder::Record(std::string_view name) {
  if (events.size() >= kKeptEvents) events.erase(events.begin());
  events.emplace_back(name);
  if (echo) Log::Info(std::string(label_) + " event " + std::string(name));
}

}  // namespace qm
