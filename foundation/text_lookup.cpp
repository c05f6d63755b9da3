/*
 * Keeps the bound lookup in an engine service and consults it on each Localize, falling back to
 * the missing-text marker.
 */
#include "foundation/text_lookup.h"

#include "engine/core/engine.h"

namespace qm {
namespace {
struct TextLookupSlot {
  // Not owned: the bound object must stay alive while it is bound.
  const ITextLookup* lookup = nullptr;
};
}  // namespace

void TextLookup::Bind(const ITextLookup* lookup) { Engine::Get().Service<TextLookupSlot>().lookup = lookup; }

std::string TextLookup::Localize(std::string_view key) {
  Engine* engine = Engine::TryGet();
  TextLookupSlot* slot = engine ? engine->FindService<TextLookupSlot>() : nullptr;
  if (slot && slot->lookup) return slot->lookup->Localize(key);
  return NotFound(key);
}

std::string TextLookup::NotFound(std::string_view key) { return std::string(key) + " Not Find"; }

}  // namespace qm
