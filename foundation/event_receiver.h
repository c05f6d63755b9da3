// The dispatch contract of everything that receives messages: the game-state
// hub, the UI hub and the battle actors. The receiver offers the message to
// its states in its own fixed order; with automatic removal the message goes
// back to its pool afterwards, otherwise it returns to the caller, which
// reads the answer of a question from it.
#pragma once

#include "foundation/event_message.h"

namespace qm {

class IEventReceiver {
 public:
  virtual ~IEventReceiver() = default;

  // Nothing for an empty handle. Returns the message when !isAutoRemove,
  // else an empty handle.
  MessageHandle OnEvent(MessageHandle msg, bool isAutoRemove) {
    if (!msg) return {};
    Dispatch(*msg);
    if (isAutoRemove) {
      msg.Remove();
      return {};
    }
    return msg;
  }

 protected:
  // Offers msg to the receiver's handlers; none of them keeps it.
  virtual void Dispatch(EventMessage& msg) = 0;
};

}  // namespace qm
