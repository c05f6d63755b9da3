/*
 * Keeps the bound lookup in a service of the running Engine, so Get answers null without an
 * engine, a slot or a bound function.
 */
#include "foundation/ui_hub_link.h"

#include "engine/core/engine.h"

namespace qm {
namespace {
struct UIHubSlot {
  UIHubLink::Lookup lookup = nullptr;
};
}  // namespace

void UIHubLink::Bind(Lookup lookup) { Engine::Get().Service<UIHubSlot>().lookup = lookup; }

IEventReceiver* UIHubLink::Get() {
  Engine* engine = Engine::TryGet();
  UIHubSlot* slot = engine ? engine->FindService<UIHubSlot>() : nullptr;
  return slot && slot->lookup ? slot->lookup() : nullptr;
}

}  // namespace qm
