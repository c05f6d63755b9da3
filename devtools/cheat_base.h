// The base of the cheat registrar: commands registered with the console under
// their own names, and the split of a typed argument into words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devtools/command.h"
#include "engine/core/object.h"

namespace qm {

class CheatBase : public Component {
 public:
  static void AddCommand(const std::string& name, Ostrel::Command::NoArgs run);
  static void AddCommand(const std::string& name, Ostrel::Command::OneStringArg run);
  // Nothing for an empty text; else the text split at every blank, empty
  // words kept ("a  b" is "a", "", "b").
  static std::optional<std::vector<std::string>> GetParams(const std::string& text);
};

}  // namespace qm
