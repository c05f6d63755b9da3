// One developer-console command: its name, the operation it runs (with or
// without the rest of the typed line) and its help.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qm::Ostrel {

struct Command {
  enum class DelegateTypes { NoArgs = 0, OneStringArg = 1 };
  using NoArgs = std::function<void()>;
  using OneStringArg = std::function<void(const std::string&)>;

  Command(std::string name, NoArgs run);
  Command(std::string name, NoArgs run, std::string help);
  Command(std::string name, NoArgs run, NoArgs help);
  Command(std::string name, OneStringArg run);
  Command(std::string name, OneStringArg run, std::string help);
  Command(std::string name, OneStringArg run, NoArgs help);

  void Execute() const;
  // A command without argument drops `arg`.
  void Execute(const std::string& arg) const;
  // The help operation when set, else the help text as an information line.
  void ShowHelp() const;

  std::string CommandName;
  DelegateTypes DelegateType = DelegateTypes::NoArgs;
  std::optional<std::string> HelpText;
  NoArgs NoArgsDelegate;
  OneStringArg OneStringArgDelegate;
  NoArgs HelpFunction;
};

}  // namespace qm::Ostrel
