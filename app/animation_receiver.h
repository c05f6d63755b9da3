// Animation event receivers: components that turn a clip event into a call
// on game objects. The actor and unit receivers turn the event's text into
// a named message for the battle actor their view shows; AnimationReceiver
// runs one of its configured actions by index. Clip events reach them as
// "OnEvent" with the text (or the index) as argument.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "foundation/event_message.h"

namespace qm {

// What a receiver hands its messages to: the battle actor's message
// handler, which takes the message and returns it to its pool when
// `isAutoRemove` is set (an empty handle then).
class AnimationEventActor : public Component {
 public:
  virtual MessageHandle OnEvent(MessageHandle msg, bool isAutoRemove) { return isAutoRemove ? MessageHandle() : std::move(msg); }
};

template <class T>
class IAnimationReceiver : public Component {
 public:
  // The receiver is held weakly: once its object is destroyed or respawned
  // from its pool, it reads as none.
  virtual void SetReceiver(T* receiver) { receiver_ = receiver; }
  T* receiver() const { return receiver_.Get(); }
  virtual void OnEvent(std::string_view name) = 0;

  bool ReceiveMessage(std::string_view function, std::string_view argument) override {
    if (function != "OnEvent") return false;
    OnEvent(argument);
    return true;
  }

 private:
  Ref<T> receiver_;
};

// Turns each event into a message without parameters for the actor.
class AnimationActorReceiver : public IAnimationReceiver<AnimationEventActor> {
 public:
  void OnEvent(std::string_view name) override;
};

// The same for a moving unit's view.
class AnimationUnitReceiver : public IAnimationReceiver<AnimationEventActor> {
 public:
  void OnEvent(std::string_view name) override;
};

class AnimationReceiver : public Component {
 public:
  std::vector<std::function<void()>> eventList;
  // Runs the entry at `index`; nothing outside the list.
  void OnEvent(int index);
  bool ReceiveMessage(std::string_view function, std::string_view argument) override;
};

}  // namespace qm
