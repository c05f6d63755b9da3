// Registers the shared widgets under the names templates use ("UICard",
// "UIPrice"...). Start-up calls it once, next to the UI framework's types.
#pragma once

namespace qm {

class ComponentRegistry;

void RegisterWidgetComponents(ComponentRegistry& registry);

}  // namespace qm
