/*
 * Looks up a content name and runs the factory registered under it, so each call hands the caller
 * a new object to own.
 */
#include "engine/assets/component_registry.h"

namespace qm {

std::unique_ptr<Component> ComponentRegistry::CreateComponent(std::string_view name) const {
  auto it = components_.find(std::string(name));
  return it == components_.end() ? nullptr : it->second();
}

std::unique_ptr<Transform> ComponentRegistry::CreateTransform(std::string_view name) const {
  auto it = transforms_.find(std::string(name));
  return it == transforms_.end() ? nullptr : it->second();
}

}  // namespace qm
