// What the developer console asks of its on-screen panel: the input line,
// the history text and the candidate lines. The panel registers itself with
// the console when it wakes.
#pragma once

#include <string>

namespace qm::Ostrel {

class ConsoleView {
 public:
  virtual ~ConsoleView() = default;
  virtual std::string GetInput() const = 0;
  virtual void SetInputField(const std::string& text, bool appendBlank) = 0;
  virtual void ClearInputField() = 0;
  virtual void AddTextHistory(const std::string& text) = 0;
  virtual void ClearHelp() = 0;
  virtual void AddHelp(int index, const std::string& text) = 0;
  virtual void HilightHelp(int index) = 0;
  virtual void SwitchUI(bool open) = 0;
  virtual void Hide() = 0;
};

}  // namespace qm::Ostrel
