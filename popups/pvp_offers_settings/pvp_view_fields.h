// The named paths of a PvP popup's template: a view lists its field names,
// reads their paths when its template loads, and binds each by name once
// the template's objects exist.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/ui/button.h"
#include "ui/ui_path.h"

namespace qm {

class PvPViewFields {
 public:
  // Reads the path of every name; a name the template leaves out is empty.
  void Read(const Fields& fields, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) paths_[std::string(name)] = fields.String(name);
  }
  void ReadList(const Fields& fields, std::string_view name) { lists_[std::string(name)] = fields.StringList(name); }

  template <class T>
  Ref<T> Bind(const Component& owner, std::string_view name) const {
    auto it = paths_.find(std::string(name));
    return it == paths_.end() ? Ref<T>() : BindPath<T>(owner, it->second, name);
  }
  template <class T>
  std::vector<Ref<T>> BindList(const Component& owner, std::string_view name) const {
    std::vector<Ref<T>> out;
    auto it = lists_.find(std::string(name));
    if (it == lists_.end()) return out;
    for (const std::string& path : it->second) out.push_back(BindPath<T>(owner, path, name));
    return out;
  }
  // Binds each named button, its clicks running the view's handler.
  template <class V>
  void BindClicks(V& view, std::initializer_list<std::tuple<Ref<Button>*, std::string_view, void (V::*)()>> buttons) const {
    for (const auto& [slot, name, handler] : buttons) {
      *slot = Bind<Button>(view, name);
      if (Button* b = slot->Get()) b->onClick().AddListener([&view, handler] { (view.*handler)(); });
    }
  }

 private:
  std::map<std::string, std::string> paths_;
  std::map<std::string, std::vector<std::string>> lists_;
};

}  // namespace qm
