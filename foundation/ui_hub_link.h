// Where the broadcast front and the game states find the UI hub, which lives
// in a later layer: the UI binds a lookup here when its hub wakes up. Until
// something is bound, or while the lookup answers null, there is no UI hub
// and nothing is sent to it. The binding belongs to the running Engine.
#pragma once

#include "foundation/event_receiver.h"

namespace qm {

class UIHubLink {
 public:
  // Answers the UI hub when it is registered, else null; it must never create one.
  using Lookup = IEventReceiver* (*)();

  static void Bind(Lookup lookup);
  // A create-on-demand hub type: answers its instance while IsValid holds.
  template <class THub>
  static void BindTo() {
    Bind([]() -> IEventReceiver* { return THub::IsValid() ? &THub::Instance() : nullptr; });
  }
  static void Unbind() { Bind(nullptr); }
  // The UI hub if one exists now.
  static IEventReceiver* Get();
};

}  // namespace qm
