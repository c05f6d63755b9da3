/*
 * Holds one operation in one of two forms, picked by the constructor, and runs whichever form was
 * given.
 */
#include "devtools/command.h"

#include "devtools/console.h"

namespace qm::Ostrel {

// DelegateType keeps its default, NoArgs; the constructors taking a OneStringArg must set it, or
// Execute would pass over their operation.
Command::Command(std::string name, NoArgs run) : CommandName(std::move(name)), NoArgsDelegate(std::move(run)) {}
Command::Command(std::string name, NoArgs run, std::string help)
    : CommandName(std::move(name)), HelpText(std::move(help)), NoArgsDelegate(std::move(run)) {}
Command::Command(std::string name, NoArgs run, NoArgs help)
    : CommandName(std::move(name)), NoArgsDelegate(std::move(run)), HelpFunction(std::move(help)) {}
Command::Command(std::string name, OneStringArg run)
    : CommandName(std::move(name)), DelegateType(DelegateTypes::OneStringArg), OneStringArgDelegate(std::move(run)) {}
Command::Command(std::string name, OneStringArg run, std::string help)
    : CommandName(std::move(name)),
      DelegateType(DelegateTypes::OneStringArg),
      HelpText(std::move(help)),
      OneStringArgDelegate(std::move(run)) {}
Command::Command(std::string name, OneStringArg run, NoArgs help)
    : CommandName(std::move(name)),
      DelegateType(DelegateTypes::OneStringArg),
      OneStringArgDelegate(std::move(run)),
      HelpFunction(std::move(help)) {}

void Command::Execute() const {
  // Calling an empty std::function throws std::bad_function_call, hence the test.
  if (NoArgsDelegate) NoArgsDelegate();
}

void Command::Execute(const std::string& arg) const {
  if (DelegateType == DelegateTypes::OneStringArg) {
    if (OneStringArgDelegate) OneStringArgDelegate(arg);
  } else {
    Execute();
  }
}

void Command::ShowHelp() const {
  // An operation takes precedence over text. HelpText is optional, so an empty help string prints
  // as empty while an absent one gets the fallback sentence.
  if (HelpFunction) {
    HelpFunction();
    return;
  }
  Console::LogInfo("Command Info: " + (HelpText ? *HelpText : std::string("There's no help for this command")));
}

}  // namespace qm::Ostrel
