// The popup states known by name, so a screen can open a popup whose class
// lives in a later layer (or is not built yet) by its state name. One table
// per running engine; a name registered again takes the newer type.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "ui/ui_state.h"

namespace qm {

class UIPopupRegistry {
 public:
  // The running engine's table.
  static UIPopupRegistry& Current();

  void Add(std::string name, UIStateType type) { types_[std::move(name)] = type; }
  template <class S>
  void Add(std::string name) {
    Add(std::move(name), UIStateType::Of<S>());
  }
  // Adds only where the name is free, so a state registered first (a test's
  // double, or the real popup before its stand-in) stays.
  template <class S>
  void AddMissing(std::string name) {
    if (!Find(name)) Add<S>(std::move(name));
  }
  void Remove(std::string_view name) {
    if (auto it = types_.find(name); it != types_.end()) types_.erase(it);
  }
  // Null when nothing is registered under the name.
  const UIStateType* Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, UIStateType, std::less<>> types_;
};

}  // namespace qm
