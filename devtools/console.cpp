/*
 * Runs typed or scripted lines as commands and collects their output as coloured text. Awake makes
 * the first console the singleton and adds the built-in commands; the static functions work
 * through that singleton, so a command or line given before Awake or after OnDestroy is dropped.
 * Update handles the open key, completion and history, while the panel reports edits to
 * OnValueChanged and entered lines to OnSubmit, which shares Submit with RunCommand. Printed lines
 * end in Print, which escapes them and limits the buffer.
 */
#include "devtools/console.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>

#include "devtools/console_keys.h"
#include "devtools/console_view.h"
#include "devtools/ui_ostrel.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"

namespace qm::Ostrel {

Console* Console::singleton = nullptr;

namespace {

// Borrowed, not owned: whoever sets a panel must set null again before that panel is destroyed.
// While null, View falls back to the scene's UIOstrel.
ConsoleView* gView = nullptr;

std::string Upper(std::string_view text) {
  std::string upper(text);
  // The cast matters for bytes above 127: where char is signed they are negative, and toupper is
  // undefined for such values.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Also true for empty text, so OnValueChanged offers no candidates for an empty field.
bool IsBlankOnly(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// true/false in any case, then 0 or 1, then yes/no in any case.
std::optional<bool> ParseBool(const std::string& text) {
  const std::string lower = Lower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must fill the whole text: "1" and "01" give true and "2" gives nothing, while "1x"
  // falls through to the words below and fails there. Blanks are not trimmed.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
    if (n == 0) return false;
    if (n == 1) return true;
    return std::nullopt;
  }
  if (lower == "yes") return true;
  if (lower == "no") return false;
  return std::nullopt;
}

std::string ShortLocalTime() {
  using namespace std::chrono;
  const auto local = Engine::Get().device().clock.LocalNow();
  // Subtracting the start of the day leaves the time since midnight. At 14:05:59 that is 845 whole
  // minutes, which prints as 845 / 60 = 14 and 845 % 60 = 5, "14:05".
  const auto sinceMidnight = local - floor<days>(local);
  const int minutes = int(duration_cast<std::chrono::minutes>(sinceMidnight).count());
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
  return text;
}

}  // namespace

std::string EscapeConsoleText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Each source character is looked at once, so the ampersand of an escape just written is not
  // escaped again.
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// An absent field keeps the current value. An unknown key name is reported against its field and
// fails the load instead of leaving the console on a key nobody chose.
bool Console::LoadFields(const Fields& fields) {
  helpEnabled = fields.Bool("helpEnabled", helpEnabled);
  dontDestroyOnLoad = fields.Bool("dontDestroyOnLoad", dontDestroyOnLoad);
  if (fields.Has("consoleKey")) {
    std::string name = fields.String("consoleKey");
    std::optional<Key> key = KeyFromName(name);
    if (!key) {
      fields.Error("consoleKey", "\"" + name + "\" is no key");
      return false;
    }
    consoleKey = *key;
  }
  return true;
}

void Console::Awake() {
  if (singleton) {
    // One console per run: a second one leaves the first and its commands alone.
    Engine::Get().world().Destroy(*this);
    return;
  }
  singleton = this;
  // Marks the instance that owns the static pointer. Start, Update and OnDestroy test it, so a
  // refused second console neither reads keys nor clears the first one's pointer.
  isSingleton_ = true;
  if (dontDestroyOnLoad) Engine::Get().scenes().DontDestroyOnLoad(gameObject());
  AddBuiltIns();
}

void Console::Start() {
  if (!isSingleton_) return;
  if (ConsoleView* v = view()) v->Hide();
}

// May be reached twice, as the destructor calls it again; clearing isSingleton_ makes the second
// call return at once. The log callback captures this and has to be removed before the object is
// gone.
void Console::OnDestroy() {
  if (!isSingleton_) return;
  if (logCallback_) qm::Log::RemoveCallback(logCallback_);
  logCallback_ = 0;
  singleton = nullptr;
  isSingleton_ = false;
}

Console::~Console() { OnDestroy(); }

void Console::SetView(ConsoleView* v) { gView = v; }
ConsoleView* Console::View() {
  if (gView) return gView;
  return UIOstrel::Instance();
}

// Unlike the static View, this one warns when there is no panel, once per console.
ConsoleView* Console::view() {
  ConsoleView* v = View();
  if (!v && !warnedNoView_) {
    // Without its panel the console still runs lines; it says so once.
    warnedNoView_ = true;
    qm::Log::Warning("Console: no console panel in the scene; lines still run, nothing is drawn");
  }
  return v;
}

std::string Console::Input() const {
  ConsoleView* v = View();
  return v ? v->GetInput() : std::string();
}

void Console::SetInput(const std::string& text, bool appendBlank) {
  if (ConsoleView* v = View()) v->SetInputField(text, appendBlank);
}

void Console::Update() {
  if (!isSingleton_) return;
  ConsoleView* v = view();
  InputState* input = Engine::Get().FindService<InputState>();
  if (!input) return;
  // Raw reads: while the panel is open the keyboard is claimed from the game.
  if (input->RawKeyDown(consoleKey)) ToggleUI();
  // The open flag above flips even without a panel. Everything below works on the panel's input
  // field.
  if (!v) return;
  if (!Input().empty()) {
    if (input->RawKeyDown(Key::Tab) && !candidates.empty()) {
      // The clamp covers an index left over from a longer list. The name is copied out because the
      // list is cleared before the field is filled; the appended blank leaves the field ready for
      // an argument.
      const std::string chosen = candidates[size_t(std::clamp(selectedCandidate, 0, int(candidates.size()) - 1))];
      candidates.clear();
      SetInput(chosen, true);
    } else if (input->RawKeyDown(Key::Escape)) {
      candidates.clear();
    }
  }
  const bool up = input->RawKeyDown(Key::Up), down = input->RawKeyDown(Key::Down);
  if (!up && !down) return;
  // Up is +1, towards older lines, because the history keeps the newest at index 0.
  Browse(up ? 1 : -1);
}

void Console::Browse(int step) {
  // The arrows walk the history when the field is empty or already shows a recalled line;
  // otherwise they move through the candidates.
  if ((inHistory || Input().empty()) && !history.empty()) {
    // Submit sets the index to -1, so the first Up lands on 0, the newest line. With three
    // entries, four presses of Up give 0, 1, 2, 2.
    selectedHistory = std::clamp(selectedHistory + step, 0, int(history.size()) - 1);
    // Remembering the recalled text lets OnValueChanged tell it from typing: while the field
    // equals lastText, the candidate list stays hidden and the arrows stay with the history.
    lastText = history[size_t(selectedHistory)];
    showHelp = false;
    inHistory = true;
    SetInput(lastText, false);
    return;
  }
  if (candidates.empty()) return;
  // The step is subtracted because candidate indices grow in the order they are added, so Up moves
  // towards the first.
  selectedCandidate = std::clamp(selectedCandidate - step, 0, int(candidates.size()) - 1);
  if (ConsoleView* v = View()) v->HilightHelp(selectedCandidate);
}

void Console::ToggleUI() {
  opening = !opening;
  if (ConsoleView* v = view()) v->SwitchUI(opening);
}

void Console::OnValueChanged() {
  const std::string input = Input();
  if (lastText != input) {
    showHelp = true;
    inHistory = false;
    lastText.clear();
  }
  ConsoleView* v = View();
  if (v) v->ClearHelp();
  if (!showHelp || !helpEnabled || IsBlankOnly(input)) return;
  // The selection is carried over by name, because indices shift as the list narrows. With only
  // the built-ins, "ox_" lists OX_SHOW_TIMESTAMP at index 4; typing on to "ox_s" leaves two
  // candidates and the same name is found again at 1. A name that dropped out selects 0.
  std::string remembered;
  if (selectedCandidate >= 0 && selectedCandidate < int(candidates.size())) remembered = candidates[size_t(selectedCandidate)];
  candidates.clear();
  const std::string upper = Upper(input);
  for (const Command& command : consoleCommands)
    if (Upper(command.CommandName).starts_with(upper)) candidates.push_back(command.CommandName);
  auto found = std::find(candidates.begin(), candidates.end(), remembered);
  selectedCandidate = !remembered.empty() && found != candidates.end() ? int(found - candidates.begin()) : 0;
  if (!v) return;
  for (size_t i = 0; i < candidates.size(); ++i) v->AddHelp(int(i), candidates[i]);
  v->HilightHelp(selectedCandidate);
}

void Console::OnSubmit() { Submit(Input()); }

void Console::RunCommand(const std::string& text) {
  if (singleton) singleton->Submit(text);
}

void Console::Submit(std::string input) {
  if (input.size() > kMaxInput) input.resize(kMaxInput);
  // Lookup: the first word in upper case names the command; "NAME?" asks for its help.
  int index = -1;
  bool help = false;
  if (!input.empty()) {
    // Changing case byte by byte keeps the length, so positions in the upper-case copy match those
    // in the input. Without a blank, find gives npos and the whole line is the first word.
    const std::string upper = Upper(input);
    const std::string first = upper.substr(0, upper.find(' '));
    for (size_t i = 0; i < consoleCommands.size() && index < 0; ++i) {
      const std::string name = Upper(consoleCommands[i].CommandName);
      if (name == first) index = int(i);
      else if (upper == name + "?") index = int(i), help = true;
    }
  }
  // Entered before the command runs and whether or not one was found, so mistyped lines can be
  // recalled and corrected.
  history.insert(history.begin(), input);
  selectedHistory = -1;
  if (ConsoleView* v = View()) {
    v->AddTextHistory(input);
    v->ClearInputField();
  }
  if (index >= 0 && index < int(consoleCommands.size())) {
    // Copied: a command may add or remove commands while it runs.
    const Command command = consoleCommands[size_t(index)];
    if (help) {
      command.ShowHelp();
    } else {
      // Skips the name and one blank. For "ox_change_key f1" that is 13 + 1 = 14, leaving "f1";
      // further blanks stay in the argument. For "help" it is 4, the end of the line, so the
      // argument is empty.
      const size_t from = command.CommandName.size() + (input.find(' ') != std::string::npos ? 1 : 0);
      command.Execute(from < input.size() ? input.substr(from) : std::string());
    }
  }
  showHelp = true;
}

// Compares in upper case, as Submit does, so "help" collides with HELP. It prints the refusal
// itself, and AddCommand merely returns.
bool Console::CommandExists(const std::string& name) const {
  const std::string upper = Upper(name);
  for (const Command& command : consoleCommands)
    if (Upper(command.CommandName) == upper) {
      LogError("The command " + name + " already exists");
      return true;
    }
  return false;
}

void Console::AddCommand(Command command) {
  if (!singleton || singleton->CommandExists(command.CommandName)) return;
  singleton->consoleCommands.push_back(std::move(command));
}
void Console::AddCommand(const std::string& name, Command::NoArgs run) { AddCommand(Command(name, std::move(run))); }
void Console::AddCommand(const std::string& name, Command::OneStringArg run) {
  AddCommand(Command(name, std::move(run)));
}
void Console::AddCommand(const std::string& name, Command::NoArgs run, const std::string& help) {
  AddCommand(Command(name, std::move(run), help));
}
void Console::AddCommand(const std::string& name, Command::OneStringArg run, const std::string& help) {
  AddCommand(Command(name, std::move(run), help));
}
void Console::AddCommand(const std::string& name, Command::NoArgs run, Command::NoArgs help) {
  AddCommand(Command(name, std::move(run), std::move(help)));
}
void Console::AddCommand(const std::string& name, Command::OneStringArg run, Command::NoArgs help) {
  AddCommand(Command(name, std::move(run), std::move(help)));
}

void Console::RemoveCommand(const std::string& name) {
  if (!singleton) return;
  std::vector<Command>& list = singleton->consoleCommands;
  // The name has to match in case as well, unlike the lookup of a typed line.
  auto found = std::find_if(list.begin(), list.end(), [&](const Command& c) { return c.CommandName == name; });
  if (found == list.end()) {
    LogWarning("The command " + name + " could not be found");
    return;
  }
  list.erase(found);
  Log("Command " + name + " removed successfully", ConsoleColor::Green);
}

void Console::Log(const std::string& text) { Log(text, ConsoleColor::White); }
void Console::LogInfo(const std::string& text) { Log(text, ConsoleColor::Cyan); }
void Console::LogWarning(const std::string& text) { Log(text, ConsoleColor::Yellow); }
void Console::LogError(const std::string& text) { Log(text, ConsoleColor::Red); }
void Console::Log(const std::string& text, Color color) { Log(text, ColorToHex(color)); }
void Console::Log(const std::string& text, const std::string& hexColor) {
  if (singleton) singleton->Print(text, hexColor, true);
}

std::string Console::ColorToHex(Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (float channel : {color.r, color.g, color.b}) {
    // In double: the engine's yellow green, 0.92156863, times 255 is 235 only just.
    const int n = std::clamp(int(double(channel) * 255.0), 0, 255);
    // Two digits per channel: 235 gives 235 / 16 = 14 and 235 % 16 = 11, "EB". The named yellow
    // comes out as "FFEB04". Alpha is left out.
    hex += kDigits[n / 16];
    hex += kDigits[n % 16];
  }
  return hex;
}

void Console::Print(const std::string& text, const std::string& hex, bool asLine) {
  // Escaping keeps characters in a message from being taken for colour tags. Text printed with
  // asLine false goes in unescaped and is meant for the console's own notices.
  const std::string line = asLine ? "> " + EscapeConsoleText(text) + "\n" : text;
  // Only six hexadecimal digits may stand in a tag; anything else prints white.
  const bool hexOk = hex.size() == 6 && std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  const std::string prefix = showTimeStamp ? "[" + ShortLocalTime() + "]  " : std::string();
  consoleText += prefix + "<color=#" + (hexOk ? hex : std::string("FFFFFF")) + ">" + line + "</color>";
  // The notices below call Print with asLine false and stop here; otherwise each would run the
  // size check again and print another.
  if (!asLine) return;
  // Tested from the largest threshold down, since a text of 18000 bytes passes the lower two as
  // well. Clearing also drops the line just printed. Between 15000 and 18000 the notice follows
  // each printed line.
  if (consoleText.size() >= AUTOCLEAR_THRESHOLD) {
    consoleText.clear();
    Print("Buffer cleared automatically\n", ColorToHex(ConsoleColor::Yellow), false);
  } else if (consoleText.size() >= DANGER_THRESHOLD) {
    Print("Buffer size too large. You should clear the console\n", ColorToHex(ConsoleColor::Red), false);
  } else if (consoleText.size() >= WARNING_THRESHOLD) {
    Print("Buffer size too large. You should clear the console\n", ColorToHex(ConsoleColor::Yellow), false);
  }
}

// Added straight to the list, before other commands can register, so a later command of the same
// name is refused. Capturing this is sound because the commands live in this console's own list.
void Console::AddBuiltIns() {
  consoleCommands.emplace_back(
      "HELP",
      Command::NoArgs([this] {
        // Built when the command runs, so commands added later are listed too.
        std::string text = "List of commands available:\n";
        for (const Command& command : consoleCommands) text += command.CommandName + "\n";
        LogInfo(text);
      }),
      std::string("Shows a list of all Commands available"));
  consoleCommands.emplace_back("OX_INFO", Command::NoArgs([] { LogInfo("Ostrel developer console, Version 1.0"); }),
                               std::string("Shows info about the Ostrel"));
  consoleCommands.emplace_back("OX_CLEAR", Command::NoArgs([this] { consoleText.clear(); }),
                               std::string("Clears the console"));
  consoleCommands.emplace_back("OX_CHANGE_KEY", Command::OneStringArg([this](const std::string& arg) { ChangeKey(arg); }),
                               Command::NoArgs([] { LogInfo("Command Info: " + KeyListText()); }));
  consoleCommands.emplace_back("OX_SHOW_DEBUGLOG",
                               Command::OneStringArg([this](const std::string& arg) { ShowDebugLog(arg); }),
                               std::string("Establishes whether or not to copy the engine's debug log into the console"));
  consoleCommands.emplace_back("OX_SHOW_TIMESTAMP",
                               Command::OneStringArg([this](const std::string& arg) { SetTimeStamp(arg); }),
                               std::string("Establishes whether or not to show the time stamp for each command"));
}

void Console::ChangeKey(const std::string& arg) {
  std::optional<Key> key = ParseConsoleKey(arg);
  if (!key) {
    LogError("The entered value is not a valid KeyCode value");
    return;
  }
  consoleKey = *key;
  Log("Change successful", ConsoleColor::Green);
}

namespace {

// The boolean of a setting's argument; an unreadable one says so.
std::optional<bool> BoolArgument(const std::string& arg) {
  // An empty result means the error line is already printed, so callers only return.
  std::optional<bool> on = ParseBool(arg);
  if (!on) Console::LogError("The entered value is not a valid boolean value");
  return on;
}

}  // namespace

void Console::SetTimeStamp(const std::string& arg) {
  std::optional<bool> on = BoolArgument(arg);
  if (!on) return;
  showTimeStamp = *on;
  Log("Change successful", ConsoleColor::Green);
}

void Console::ShowDebugLog(const std::string& arg) {
  std::optional<bool> on = BoolArgument(arg);
  if (!on) return;
  // The handle doubles as the on/off state, with 0 for off. Turning the copy on twice therefore
  // adds no second callback, which would print each log line twice.
  if (*on && !logCallback_) {
    logCallback_ = qm::Log::AddCallback([this](std::string_view text, std::string_view stack, LogKind kind) {
      const Color color = kind == LogKind::Error     ? ConsoleColor::Red
                          : kind == LogKind::Warning ? ConsoleColor::Yellow
                                                     : ConsoleColor::Cyan;
      Log(std::string(text), color);
      // The stack goes out as an entry of its own in the message's colour, and is left out when
      // empty.
      if (!stack.empty()) Log(std::string(stack), color);
    });
  } else if (!*on && logCallback_) {
    qm::Log::RemoveCallback(logCallback_);
    logCallback_ = 0;
  }
  Log("Change successful", ConsoleColor::Green);
}

}  // namespace qm::Ostrel
