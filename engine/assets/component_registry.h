// Component and transform types by the names content files use, so templates
// and scene files can create them. Each engine layer and game library adds its
// own types through a registration function.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace qm {

class ComponentRegistry {
 public:
  using ComponentFactory = std::function<std::unique_ptr<Component>()>;
  using TransformFactory = std::function<std::unique_ptr<Transform>()>;

  template <class T>
  void Register(std::string name) {
    components_[std::move(name)] = [] { return std::make_unique<T>(); };
  }
  template <class T>
  void RegisterTransform(std::string name) {
    transforms_[std::move(name)] = [] { return std::make_unique<T>(); };
  }
  bool HasComponent(std::string_view name) const { return components_.count(std::string(name)) > 0; }
  bool HasTransform(std::string_view name) const { return transforms_.count(std::string(name)) > 0; }
  // Null for unknown names.
  std::unique_ptr<Component> CreateComponent(std::string_view name) const;
  std::unique_ptr<Transform> CreateTransform(std::string_view name) const;

 private:
  std::unordered_map<std::string, ComponentFactory> components_;
  std::unordered_map<std::string, TransformFactory> transforms_;
};

}  // namespace qm
