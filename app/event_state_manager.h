// The broadcast front: one message to the game-state hub, handled to the end
// (nested sends and state requests included), then a second message to the
// UI hub. Each hub is reached only if it exists at the moment of its send; a
// broadcast never creates a hub. The three-value form reaches the UI only.
#pragma once

#include <string_view>
#include <utility>

#include "app/game_state_manager.h"
#include "foundation/ui_hub_link.h"

namespace qm {

class EventStateManager {
 public:
  static void Send(std::string_view msg) {
    GameStateManager::Send(msg);
    SendToUI(msg, nullptr);
  }
  // Each hub builds its own set by the one-value rule: a value that already
  // is a set reaches both hubs as that very set.
  template <class T1>
  static void Send(std::string_view msg, const T1& t1) {
    GameStateManager::Send(msg, t1);
    if (UIHubLink::Get()) SendToUI(msg, MakeParamSet(t1));
  }
  template <class T1, class T2>
  static void Send(std::string_view msg, const T1& t1, const T2& t2) {
    GameStateManager::Send(msg, t1, t2);
    if (UIHubLink::Get()) SendToUI(msg, CreateEventParam(t1, t2));
  }
  template <class T1, class T2, class T3>
  static void Send(std::string_view msg, const T1& t1, const T2& t2, const T3& t3) {
    if (UIHubLink::Get()) SendToUI(msg, CreateEventParam(t1, t2, t3));
  }

 private:
  static void SendToUI(std::string_view msg, ParamSet params) {
    if (IEventReceiver* ui = UIHubLink::Get()) ui->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), true);
  }
};

}  // namespace qm
