// The localised-text lookup that foundation texts (countdown words) use; the
// localisation manager binds itself here. Unbound, or for a key it lacks, a
// text reads as the key followed by " Not Find".
#pragma once

#include <string>
#include <string_view>

namespace qm {

class ITextLookup {
 public:
  virtual ~ITextLookup() = default;
  virtual std::string Localize(std::string_view key) const = 0;
};

class TextLookup {
 public:
  static void Bind(const ITextLookup* lookup);
  static std::string Localize(std::string_view key);
  // The missing-text marker: key + " Not Find".
  static std::string NotFound(std::string_view key);
};

}  // namespace qm
