// The developer console: line parsing, registration, history and candidate
// browsing with the keys, the coloured output and its thresholds, and the
// built-in commands, seen through a recording panel.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "devtools/console.h"
#include "devtools/console_keys.h"
#include "devtools/console_view.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"

namespace qm::Ostrel {
namespace {

// The panel as the console drives it: an input line, the history text and
// the candidate lines with the highlighted one.
class RecordingView : public ConsoleView {
 public:
  std::string GetInput() const override { return input; }
  // Tells the console about the change even when the console itself wrote the text, so
  // OnValueChanged can run inside the console's own call.
  void SetInputField(const std::string& text, bool appendBlank) override {
    input = appendBlank ? text + " " : text;
    // The pointer is null until the fixture has created its console, and a field change before
    // that must not reach through it.
    if (console) console->OnValueChanged();
  }
  void ClearInputField() override {
    input.clear();
    if (console) console->OnValueChanged();
  }
  // The newline goes in front of the text, so the history starts with one and an empty line leaves
  // just a newline.
  void AddTextHistory(const std::string& text) override { historyText += "\n" + text; }
  // Only the count is reset; the old strings stay in lines, and Shown() leaves them out.
  void ClearHelp() override { shown = 0; }
  void AddHelp(int index, const std::string& text) override {
    // The vector grows and never shrinks, which keeps shown within its size when Shown() takes
    // that many from the start.
    if (index >= int(lines.size())) lines.resize(size_t(index) + 1);
    lines[size_t(index)] = text;
    // The highest line is taken to be the last one added, so candidates have to arrive in rising
    // order from 0.
    shown = index + 1;
  }
  void HilightHelp(int index) override { highlighted = index; }
  void SwitchUI(bool isOpen) override {
    open = isOpen;
    // The comma keeps both calls under the if. Clearing the field also notifies the console, so
    // opening counts as a change to an empty line.
    if (isOpen) ClearInputField(), ClearHelp();
  }
  void Hide() override { open = false; }

  // What a player typing does: the field changes, the console hears it.
  void Type(const std::string& text) {
    // Writes the field directly and has no null check, so the console must be set before a test
    // types.
    input = text;
    console->OnValueChanged();
  }
  std::vector<std::string> Shown() const { return {lines.begin(), lines.begin() + shown}; }

  // Not owned; the fixture points it at the component that the engine's world holds.
  Console* console = nullptr;
  std::string input, historyText;
  std::vector<std::string> lines;
  int shown = 0, highlighted = -1;
  bool open = false;
};

// Joins a live engine, the recording view and one console. Tests act through keys or typed lines
// and then read either the view or the console's own text.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    Log::SetEcho(false);
    // The view is registered on the class before a console exists. The Step at the end runs the
    // new component, so the built-in commands are already in place when a test body adds its own.
    Console::SetView(&view);
    console = &engine.world().CreateObject("Ostrel").AddComponent<Console>();
    view.console = console;
    engine.Step();
  }
  // Members are destroyed in reverse order, the view before the engine. Clearing the static
  // pointer here, while both still exist, keeps the engine's teardown from reaching a dead view.
  ~ConsoleTest() override { Console::SetView(nullptr); }

  // Press and release get a frame each, so the console sees the key go down once, and the same key
  // can be pressed again by the next call.
  void Press(Key key) {
    InputState& input = engine.Service<InputState>();
    input.QueueKey(key, true);
    engine.Step();
    input.QueueKey(key, false);
    engine.Step();
  }
  void Submit(const std::string& line) {
    view.Type(line);
    console->OnSubmit();
  }
  const std::string& Text() const { return console->ConsoleText(); }

  Engine engine;
  RecordingView view;
  Console* console = nullptr;
};

TEST_F(ConsoleTest, ALineFindsItsCommandAndPassesTheRestAsTyped) {
  std::vector<std::string> args;
  // The lambda holds args by reference, so the vector has to outlive every line submitted below.
  Console::AddCommand("Gold", Command::OneStringArg([&](const std::string& a) { args.push_back(a); }));
  struct Case {
    const char* line;
    bool runs;
    const char* arg;
  };
  // The name is matched in any case and ends at the first blank, and just that one blank is
  // dropped: "gold  5" hands over " 5". A leading blank makes the name empty, so " Gold 5" runs
  // nothing.
  const Case cases[] = {
      {"GOLD 250", true, "250"}, {"gold 250", true, "250"}, {"Gold 250", true, "250"}, {"Gold", true, ""},
      {"gold  5", true, " 5"},   {"Gold ", true, ""},       {"Goldx 5", false, ""},  {" Gold 5", false, ""},
      {"Gold?", false, ""},      {"", false, ""},
  };
  for (const Case& c : cases) {
    args.clear();
    Submit(c.line);
    // The newest entry is at the front of the history.
    EXPECT_EQ(console->History().front(), c.line);
    if (c.runs) EXPECT_EQ(args, std::vector<std::string>{c.arg}) << "'" << c.line << "'";
    else EXPECT_TRUE(args.empty()) << "'" << c.line << "'";
  }
  // "Gold?" asked for the help instead; a command without help says so.
  EXPECT_NE(Text().find("<color=#00FFFF>> Command Info: There's no help for this command\n</color>"), std::string::npos);
  // Every line, the empty one too, is a history entry and a line of the panel's history.
  EXPECT_EQ(console->History().size(), std::size(cases));
  // The final newline is the entry of the empty line, the last case.
  EXPECT_EQ(view.historyText, "\nGOLD 250\ngold 250\nGold 250\nGold\ngold  5\nGold \nGoldx 5\n Gold 5\nGold?\n");
}

TEST_F(ConsoleTest, NamesAreUniqueInAnyCaseAndASecondConsoleStandsDown) {
  // One counter for each registration shows which of the two commands a line really ran.
  int first = 0, second = 0;
  Console::AddCommand("Gold", Command::NoArgs([&] { ++first; }), std::string("Adds gold"));
  Console::AddCommand("gold", Command::NoArgs([&] { ++second; }));
  EXPECT_NE(Text().find("<color=#FF0000>> The command gold already exists\n</color>"), std::string::npos);

  GameObject& other = engine.world().CreateObject("Second");
  other.AddComponent<Console>();
  // The second console gets its frame here; the singleton must still be the first one afterwards.
  engine.Step();
  EXPECT_EQ(Console::singleton, console);
  Console::RunCommand("GOLD");
  // The question mark prints the help and does not run the command, so first stays at 1.
  Console::RunCommand("gold?");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_NE(Text().find("> Command Info: Adds gold\n"), std::string::npos);

  Console::RemoveCommand("GOLD");  // exact case only
  EXPECT_NE(Text().find("<color=#FFEB04>> The command GOLD could not be found\n</color>"), std::string::npos);
  Console::RemoveCommand("Gold");
  EXPECT_NE(Text().find("<color=#00FF00>> Command Gold removed successfully\n</color>"), std::string::npos);
  // The counter still holds the one run from above; a 2 would mean that the removed command could
  // still be found.
  Console::RunCommand("Gold");
  EXPECT_EQ(first, 1);
}

TEST_F(ConsoleTest, BuiltInsComeFirstAndHelpListsEveryName) {
  Console::AddCommand("Gold", Command::NoArgs([] {}));
  std::vector<std::string> names;
  for (const Command& c : console->commands()) names.push_back(c.CommandName);
  EXPECT_EQ(names, (std::vector<std::string>{"HELP", "OX_INFO", "OX_CLEAR", "OX_CHANGE_KEY", "OX_SHOW_DEBUGLOG",
                                             "OX_SHOW_TIMESTAMP", "Gold"}));
  Console::RunCommand("help");
  EXPECT_NE(Text().find("> List of commands available:\nHELP\nOX_INFO\nOX_CLEAR\nOX_CHANGE_KEY\nOX_SHOW_DEBUGLOG\n"
                        "OX_SHOW_TIMESTAMP\nGold\n\n</color>"),
            std::string::npos);
  Console::RunCommand("OX_INFO");
  EXPECT_NE(Text().find("Version 1.0"), std::string::npos);
  Console::RunCommand("ox_clear");
  // The clear command prints no confirmation, which lets other tests use it to start from an
  // exactly empty text.
  EXPECT_EQ(Text(), "");
}

TEST_F(ConsoleTest, OutputWarnsAtEachThresholdAndClearsItselfAtTheLast) {
  // A plain line adds its text and 26 characters: "<color=#FFFFFF>> " ... "\n</color>".
  constexpr size_t kFrame = 26;
  const std::string yellow = "<color=#FFEB04>Buffer size too large. You should clear the console\n</color>";
  const std::string red = "<color=#FF0000>Buffer size too large. You should clear the console\n</color>";
  struct Case {
    size_t length;
    std::string after;  // what follows the line; "clear" for the automatic clear
  };
  // Each limit is tested on both sides: 14999 is silent, 15000 to 15999 warns in yellow, 16000 to
  // 17999 in red, and 18000 clears.
  const Case cases[] = {{14999, ""}, {15000, yellow}, {15999, yellow}, {16000, red}, {17999, red}, {18000, "clear"}};
  for (const Case& c : cases) {
    // Lengths add up in the buffer, so every case has to start from an empty one.
    Console::RunCommand("OX_CLEAR");
    // The frame is taken off first: 14974 letters plus 26 characters make exactly 15000.
    const std::string line(c.length - kFrame, 'x');
    Console::Log(line);
    if (c.after == "clear") {
      // The automatic clear drops the new line as well and leaves only its own notice.
      EXPECT_EQ(Text(), "<color=#FFEB04>Buffer cleared automatically\n</color>") << c.length;
    } else {
      EXPECT_EQ(Text(), "<color=#FFFFFF>> " + line + "\n</color>" + c.after) << c.length;
    }
  }
  // Markup in a line is escaped, and the escaped text is what counts.
  Console::RunCommand("OX_CLEAR");
  // Each bracket grows to four characters. With the frame the buffer holds 15026, past the yellow
  // limit and short of the red one; counted unescaped it would be 3776 and give no warning.
  Console::Log(std::string(3750, '<'));  // 15000 characters once escaped
  EXPECT_TRUE(Text().ends_with(yellow));
  EXPECT_EQ(Text().find("<<"), std::string::npos);
}

TEST_F(ConsoleTest, ColoursAreSixUpperCaseDigits) {
  struct Case {
    Color color;
    const char* hex;
  };
  // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, 0.0625 gives 15.9
  // and so 0F. Alpha plays no part in the result.
  const Case cases[] = {{ConsoleColor::Yellow, "FFEB04"}, {ConsoleColor::White, "FFFFFF"}, {ConsoleColor::Cyan, "00FFFF"},
                        {ConsoleColor::Red, "FF0000"},    {ConsoleColor::Green, "00FF00"},
                        {Color{0.5f, 0.25f, 0.0625f, 0.1f}, "7F3F0F"}};
  for (const Case& c : cases) EXPECT_EQ(Console::ColorToHex(c.color), c.hex);
  // Six hex digits are used as given, in their own case; any other text, as in the next call,
  // falls back to white.
  Console::Log("tinted", "1a2B3c");
  Console::Log("odd", "\"><b");  // no tag can be forged through the colour
  EXPECT_NE(Text().find("<color=#1a2B3c>> tinted\n</color>"), std::string::npos);
  EXPECT_NE(Text().find("<color=#FFFFFF>> odd\n</color>"), std::string::npos);
}

TEST_F(ConsoleTest, ArrowsWalkTheHistoryThenTheCandidates) {
  for (const char* line : {"first", "second", "third"}) Submit(line);
  // Walking up past the oldest line stays on it, hence "first" twice; walking down stops at the
  // newest in the same way.
  const std::vector<std::string> expectUp = {"third", "second", "first", "first"};
  for (const std::string& expected : expectUp) {
    Press(Key::Up);
    EXPECT_EQ(view.input, expected);
    EXPECT_TRUE(view.Shown().empty());  // a recalled line shows no candidates
  }
  for (const char* expected : {"second", "third", "third"}) {
    Press(Key::Down);
    EXPECT_EQ(view.input, expected);
  }

  for (const char* name : {"OpenCard", "Gold", "opPortal", "OPEN"}) Console::AddCommand(name, Command::NoArgs([] {}));
  view.Type("op");
  // Candidates are the names that begin with the typed text in any case, kept in order of
  // registration.
  EXPECT_EQ(console->Candidates(), (std::vector<std::string>{"OpenCard", "opPortal", "OPEN"}));
  EXPECT_EQ(view.Shown(), console->Candidates());
  EXPECT_EQ(view.highlighted, 0);
  Press(Key::Down);
  Press(Key::Down);
  // The highlight goes from 0 to 1, to 2, and stays at 2.
  Press(Key::Down);  // stops at the last
  EXPECT_EQ(view.highlighted, 2);
  Press(Key::Up);
  EXPECT_EQ(view.highlighted, 1);
  view.Type("ope");  // a highlighted name that no longer matches gives way to the first
  EXPECT_EQ(console->Candidates(), (std::vector<std::string>{"OpenCard", "OPEN"}));
  EXPECT_EQ(view.highlighted, 0);
  // Moves from OpenCard to OPEN, so that Tab is seen to take the highlighted name and not simply
  // the first.
  Press(Key::Down);
  Press(Key::Tab);
  // The completed name ends in a blank, ready for an argument, and the candidate list closes.
  EXPECT_EQ(view.input, "OPEN ");
  EXPECT_TRUE(console->Candidates().empty());

  view.Type("op");
  Press(Key::Escape);
  EXPECT_TRUE(console->Candidates().empty());
  view.Type("   ");  // blanks alone list nothing
  EXPECT_TRUE(console->Candidates().empty());
}

TEST_F(ConsoleTest, TheConsoleKeyTogglesThePanelAndCanBeChanged) {
  Press(Key::Backquote);
  EXPECT_TRUE(console->IsOpen());
  EXPECT_TRUE(view.open);
  Press(Key::Backquote);
  EXPECT_FALSE(view.open);

  struct Case {
    const char* arg;
    std::optional<Key> key;
  };
  // A number is an index into the key list and a word is a key name in any case. "none" is refused
  // although Key::None exists, as are indexes outside the list.
  const Case cases[] = {{"f1", Key::F1},    {"F1", Key::F1},           {"0", KeyAt(0)},      {"keypadplus", Key::KeypadPlus},
                        {"9999", {}},       {"-1", {}},                {"nokey", {}},        {"", {}},
                        {"none", {}}};
  for (const Case& c : cases) {
    // Going back to F9 makes a refused argument visible as an unchanged key, and the clear leaves
    // just the outcome of the tested line in the text.
    Console::RunCommand("OX_CHANGE_KEY F9");
    Console::RunCommand("OX_CLEAR");
    Console::RunCommand(std::string("OX_CHANGE_KEY ") + c.arg);
    EXPECT_EQ(console->ConsoleKey(), c.key.value_or(Key::F9)) << c.arg;
    EXPECT_EQ(Text(), c.key ? "<color=#00FF00>> Change successful\n</color>"
                            : "<color=#FF0000>> The entered value is not a valid KeyCode value\n</color>")
        << c.arg;
  }
  // The panel was closed above and the loop left the key on F9, so one press of F1 opens it only
  // if this change took effect.
  Console::RunCommand("OX_CHANGE_KEY f1");
  Press(Key::F1);
  EXPECT_TRUE(view.open);
}

TEST_F(ConsoleTest, TheKeyListNamesEveryKeyOnceUnderItsGroup) {
  std::set<Key> seen;
  // The set's insert reports false for a key it already holds, so a duplicate fails at once.
  for (int i = 0; i < KeyListSize(); ++i) EXPECT_TRUE(seen.insert(KeyAt(i)).second);
  // Count includes None, so one less is the number of real keys.
  EXPECT_EQ(int(seen.size()), int(Key::Count) - 1);
  EXPECT_FALSE(seen.count(Key::None));

  const std::string text = KeyListText();
  EXPECT_TRUE(text.starts_with("\nSPECIAL KEYS 1: escape[0],return[1],"));
  size_t at = 0;
  for (const char* header : {"NUMERIC KEYS: 0[", "SPECIAL KEYS 2: backquote[", "ALPHA KEYS: a[", "KEYPAD KEYS: keypad0[",
                             "SPECIAL KEYS 3: up[", "F KEYS: f1[", "SPECIAL KEYS 4: insert["}) {
    // The search starts at the previous header, so a group that came too early is not found.
    const size_t found = text.find(std::string("\n\n") + header, at);
    ASSERT_NE(found, std::string::npos) << header;  // in this order
    at = found;
  }
  const std::string last = "rightalt[" + std::to_string(KeyListSize() - 1) + "]";
  EXPECT_NE(text.find(last), std::string::npos);
  // The last entry of the list has no comma after it.
  EXPECT_EQ(text.find(last + ","), std::string::npos);
  Console::RunCommand("OX_CHANGE_KEY?");
  EXPECT_NE(Text().find("> Command Info: \nSPECIAL KEYS 1: "), std::string::npos);
}

TEST_F(ConsoleTest, BooleanSettingsReadTheirWords) {
  struct Case {
    const char* arg;
    std::optional<bool> value;
  };
  // Only whole words count: a leading blank, other numbers and an empty argument are refused and
  // leave the setting as it was.
  const Case cases[] = {{"yes", true},  {"1", true},   {"TRUE", true}, {"True", true}, {"YES", true},
                        {"no", false},  {"0", false},  {"false", false}, {"2", {}},   {"maybe", {}},
                        {"", {}},       {" 1", {}},    {"-1", {}}};
  for (const Case& c : cases) {
    // Starting from false lets value_or(false) describe a refused argument as well.
    Console::RunCommand("OX_SHOW_TIMESTAMP false");
    Console::RunCommand("OX_CLEAR");
    Console::RunCommand(std::string("OX_SHOW_TIMESTAMP ") + c.arg);
    EXPECT_EQ(console->ShowTimeStamp(), c.value.value_or(false)) << c.arg;
    if (!c.value) {
      EXPECT_EQ(Text(), "<color=#FF0000>> The entered value is not a valid boolean value\n</color>") << c.arg;
    }
  }
  engine.device().clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(1767260460)));  // 09:41 UTC
  // The stamp shows local time: 09:41 UTC plus 60 minutes gives 10:41.
  engine.device().clock.SetLocalOffset(std::chrono::minutes(60));
  Console::RunCommand("OX_SHOW_TIMESTAMP yes");
  Console::RunCommand("OX_CLEAR");
  Console::Log("stamped");
  // The stamp stands in front of the colour tag, followed by two blanks.
  EXPECT_EQ(Text(), "[10:41]  <color=#FFFFFF>> stamped\n</color>");
}

TEST_F(ConsoleTest, TheEngineLogIsCopiedEscapedWhileAsked) {
  Console::RunCommand("OX_SHOW_DEBUGLOG 1");
  // Cleared after the switch, so that its confirmation is not part of the exact comparison below.
  Console::RunCommand("OX_CLEAR");
  Log::Warning("careful <b>");
  Log::Error("broken & gone");
  Log::Info("plain");
  EXPECT_EQ(Text(),
            "<color=#FFEB04>> careful &lt;b&gt;\n</color><color=#FF0000>> broken &amp; gone\n</color>"
            "<color=#00FFFF>> plain\n</color>");
  Console::RunCommand("OX_SHOW_DEBUGLOG no");
  Console::RunCommand("OX_CLEAR");
  Log::Warning("not copied");
  EXPECT_EQ(Text(), "");
}

TEST_F(ConsoleTest, LongLinesAreCut) {
  std::string seen;
  Console::AddCommand("Echo", Command::OneStringArg([&](const std::string& a) { seen = a; }));
  Console::RunCommand("Echo " + std::string(10000, 'y'));
  EXPECT_EQ(console->History().front().size(), Console::kMaxInput);
  // The line is cut before it is split, so the name and its blank, five characters, come off the
  // argument's share.
  EXPECT_EQ(seen.size(), Console::kMaxInput - 5);
}

// Runs without the fixture, so no view is registered; the fixture's destructor sets the pointer
// back to null for this case too.
TEST(ConsoleWithoutPanelTest, RunsLinesAndSaysOnceThatNothingIsDrawn) {
  Engine engine;
  Log::SetEcho(false);
  int warnings = 0;
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning && text.find("no console panel") != std::string_view::npos) ++warnings;
  });
  engine.world().CreateObject("Ostrel").AddComponent<Console>();
  // Several idle frames and then a key press give the warning many chances to repeat; the count
  // must still be 1.
  engine.StepFrames(5);
  InputState& input = engine.Service<InputState>();
  input.QueueKey(Key::Backquote, true);
  engine.Step();
  Console::RunCommand("OX_INFO");
  // The callback captures a local counter, so it has to be removed before the test returns.
  Log::RemoveCallback(id);
  EXPECT_EQ(warnings, 1);
  ASSERT_NE(Console::singleton, nullptr);
  EXPECT_NE(Console::singleton->ConsoleText().find("Version 1.0"), std::string::npos);
}

}  // namespace
}  // namespace qm::Ostrel
