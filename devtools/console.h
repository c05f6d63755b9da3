// The developer console: the registered commands, typing with candidate
// completion, the history of entered lines and the output text that commands
// and the engine log print coloured lines to. Its panel (ConsoleView) only
// draws; a console without one still runs lines given to RunCommand.
#pragma once

#include <string>
#include <vector>

#include "devtools/command.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/key.h"

namespace qm {
class Fields;
}

namespace qm::Ostrel {

class ConsoleView;

// The named colours of the output, as the six digits ColorToHex writes.
struct ConsoleColor {
  static constexpr Color White{1, 1, 1, 1};
  static constexpr Color Cyan{0, 1, 1, 1};
  static constexpr Color Yellow{1, 0.92156863f, 0.015686275f, 1};
  static constexpr Color Red{1, 0, 0, 1};
  static constexpr Color Green{0, 1, 0, 1};
};

class Console : public Component {
 public:
  static constexpr size_t WARNING_THRESHOLD = 15000;
  static constexpr size_t DANGER_THRESHOLD = 16000;
  static constexpr size_t AUTOCLEAR_THRESHOLD = 18000;
  // A typed or scripted line is cut to this many bytes.
  static constexpr size_t kMaxInput = 4096;

  // The one live console; null when the loaded scenes hold none.
  static Console* singleton;

  static void AddCommand(Command command);
  static void AddCommand(const std::string& name, Command::NoArgs run);
  static void AddCommand(const std::string& name, Command::OneStringArg run);
  static void AddCommand(const std::string& name, Command::NoArgs run, const std::string& help);
  static void AddCommand(const std::string& name, Command::OneStringArg run, const std::string& help);
  static void AddCommand(const std::string& name, Command::NoArgs run, Command::NoArgs help);
  static void AddCommand(const std::string& name, Command::OneStringArg run, Command::NoArgs help);
  static void RemoveCommand(const std::string& name);
  // Handles `text` as a submitted line: a history entry, then its command.
  static void RunCommand(const std::string& text);

  static void Log(const std::string& text);
  static void LogInfo(const std::string& text);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);
  static void Log(const std::string& text, const std::string& hexColor);
  static void Log(const std::string& text, Color color);
  static std::string ColorToHex(Color color);

  // Bound to the panel's input field.
  void OnValueChanged();
  void OnSubmit();
  void ToggleUI();

  // The panel the console drives: the scene's UIOstrel, unless another
  // panel was set here (a test's recording panel).
  static void SetView(ConsoleView* view);
  static ConsoleView* View();

  ~Console() override;
  bool LoadFields(const Fields& fields) override;

  const std::vector<Command>& commands() const { return consoleCommands; }
  const std::vector<std::string>& Candidates() const { return candidates; }
  int SelectedCandidate() const { return selectedCandidate; }
  const std::vector<std::string>& History() const { return history; }
  const std::string& ConsoleText() const { return consoleText; }
  Key ConsoleKey() const { return consoleKey; }
  bool IsOpen() const { return opening; }
  bool ShowTimeStamp() const { return showTimeStamp; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool CommandExists(const std::string& name) const;
  void Submit(std::string input);
  void Print(const std::string& text, const std::string& hex, bool asLine);
  void Browse(int step);
  void AddBuiltIns();
  void ShowDebugLog(const std::string& arg);
  void SetTimeStamp(const std::string& arg);
  void ChangeKey(const std::string& arg);
  std::string Input() const;
  void SetInput(const std::string& text, bool appendBlank);
  ConsoleView* view();

  bool helpEnabled = true;
  std::vector<Command> consoleCommands;
  std::vector<std::string> candidates;
  int selectedCandidate = 0;
  std::vector<std::string> history;
  int selectedHistory = 0;
  Key consoleKey = Key::Backquote;
  bool dontDestroyOnLoad = false;
  bool opening = false;
  bool showHelp = true;
  bool inHistory = false;
  bool showTimeStamp = false;
  std::string consoleText;
  std::string lastText;
  int logCallback_ = 0;
  bool isSingleton_ = false;
  bool warnedNoView_ = false;
};

// Markup-safe text for the output's colour tags: '<' and '>' become the
// escapes "&lt;" and "&gt;", '&' "&amp;".
std::string EscapeConsoleText(const std::string& text);

}  // namespace qm::Ostrel
