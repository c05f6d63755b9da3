/*
 * Groups callbacks by event type and runs those whose type matches. HandlesEvent accepts a type as
 * soon as it has an entry, even one without callbacks.
 */
#include "engine/ui/event_trigger.h"

namespace qm {

void EventTrigger::Entry::Invoke(PointerEventData& data) const {
  std::vector<Callback> snapshot = callbacks;
  for (const Callback& cb : snapshot)
    if (cb) cb(data);
}

void EventTrigger::Add(UiEventType type, Callback callback) {
  for (Entry& e : triggers_)
    if (e.eventID == type) {
      e.callbacks.push_back(std::move(callback));
      return;
    }
  triggers_.push_back({type, {std::move(callback)}});
}

void EventTrigger::Invoke(UiEventType type, PointerEventData& data) const {
  // Callbacks may edit triggers_ while running, so the loop walks a copy.
  std::vector<Entry> snapshot = triggers_;
  for (const Entry& e : snapshot)
    if (e.eventID == type) e.Invoke(data);
}

bool EventTrigger::HandlesEvent(UiEventType type) const {
  for (const Entry& e : triggers_)
    if (e.eventID == type) return true;
  return false;
}

}  // namespace qm
