/*
 * Hands cheat commands on to the console and cuts a typed argument into words.
 */
#include "devtools/cheat_base.h"

#include "devtools/console.h"

namespace qm {

void CheatBase::AddCommand(const std::string& name, Ostrel::Command::NoArgs run) {
  Ostrel::Console::AddCommand(name, std::move(run));
}

void CheatBase::AddCommand(const std::string& name, Ostrel::Command::OneStringArg run) {
  Ostrel::Console::AddCommand(name, std::move(run));
}

std::optional<std::vector<std::string>> CheatBase::GetParams(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<std::string> words;
  size_t from = 0;
  // Each pass resumes just past the blank it found, so a trailing blank yields an empty last word:
  // "7 " gives "7" and "".
  while (true) {
    const size_t blank = text.find(' ', from);
    words.push_back(text.substr(from, blank == std::string::npos ? std::string::npos : blank - from));
    if (blank == std::string::npos) break;
    from = blank + 1;
  }
  return words;
}

}  // namespace qm
