/*
 * Passes clip events on to game code: the two actor receivers wrap the text in a message, while
 * AnimationReceiver parses it as an index into its list.
 */
#include "app/animation_receiver.h"

#include <charconv>

namespace qm {
namespace {

void Deliver(AnimationEventActor* actor, std::string_view name) {
  if (!actor) return;
  actor->OnEvent(EventMessageManager::CreateMessage(name), true);
}

}  // namespace

void AnimationActorReceiver::OnEvent(std::string_view name) { Deliver(receiver(), name); }
void AnimationUnitReceiver::OnEvent(std::string_view name) { Deliver(receiver(), name); }

void AnimationReceiver::OnEvent(int index) {
  if (index < 0 || size_t(index) >= eventList.size()) return;
  if (eventList[size_t(index)]) eventList[size_t(index)]();
}

bool AnimationReceiver::ReceiveMessage(std::string_view function, std::string_view argument) {
  if (function != "OnEvent") return false;
  int index = -1;
  auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
  // The whole text must be a number: "3" gives 3, while "3a" or an empty text gives -1, which
  // OnEvent ignores.
  if (error != std::errc() || end != argument.data() + argument.size()) index = -1;
  OnEvent(index);
  return true;
}

}  // namespace qm
