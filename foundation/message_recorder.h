// Receivers that keep every message they get, in order: test fixtures for
// anything that talks over the message bus, and RecordingUIHub, the stand-in
// for the UI hub until the real one exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/event_receiver.h"
#include "foundation/singleton.h"
#include "foundation/ui_hub_link.h"

namespace qm {

class MessageRecorder : public IEventReceiver {
 public:
  struct Entry {
    std::string msg;
    ParamSet params;
  };
  std::vector<Entry> received;
  // Runs after recording, for a reaction: an answer, a nested send.
  std::function<void(EventMessage&)> onMessage;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Entry& e : received) names.push_back(e.msg);
    return names;
  }

 protected:
  void Dispatch(EventMessage& msg) override {
    received.push_back({msg.Msg, msg.InParams});
    if (onMessage) onMessage(msg);
  }
};

// A create-on-demand, scene-surviving hub that binds itself as the UI hub
// when it wakes up and records what reaches it.
class RecordingUIHub : public MonoSingletonWithCreateDontDestory<RecordingUIHub>, public MessageRecorder {
 protected:
  void Awake() override {
    MonoSingletonWithCreateDontDestory<RecordingUIHub>::Awake();
    UIHubLink::BindTo<RecordingUIHub>();
  }
};

}  // namespace qm
