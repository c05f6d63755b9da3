/*
 * Turns command-line text into console lines and runs them from one repeating engine task. The two
 * parsers only work on text; StartConsoleLines moves their results into a Runner that the task
 * looks at each frame until nothing is left. Lines go through RunEchoed, which passes them to the
 * console and copies what they added to its text to standard output.
 */
#include "devtools/console_script.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "app/game_state_base.h"
#include "app/game_state_manager.h"
#include "devtools/console.h"
#include "engine/core/engine.h"
#include "engine/core/scheduler.h"

namespace qm {
namespace {

// Drops '\r' too, so a script with Windows line ends parses like any other.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The first scene after the title is up once a main state other than the
// title's is running.
bool FirstSceneReady() {
  if (!GameStateManager::IsValid()) return false;
  GameState_Base* state = GameStateManager::Instance().GetCurrentState();
  if (!state) return false;
  const std::string name = state->Type().Name();
  // The suffix leaves out states that are not running yet, the prefix the title itself:
  // "TitleState_Running" is not ready.
  return name.ends_with("_Running") && !name.starts_with("TitleState");
}

void RunEchoed(const std::string& line) {
  Ostrel::Console* console = Ostrel::Console::singleton;
  const size_t before = console ? console->ConsoleText().size() : 0;
  // Written with fputs: a typed line is never a format.
  std::fputs(("console> " + line + "\n").c_str(), stdout);
  Ostrel::Console::RunCommand(line);
  // Read again, as the command may have changed which console exists. Only text past the old
  // length is echoed, and the size test keeps substr's start inside the text.
  console = Ostrel::Console::singleton;
  if (console && console->ConsoleText().size() > before) {
    std::fputs(console->ConsoleText().substr(before).c_str(), stdout);
    std::fputs("\n", stdout);
  } else if (!console) {
    std::fputs("console: no console in this run\n", stdout);
  }
  std::fflush(stdout);
}

// Outlives StartConsoleLines through the task's shared pointer. `next` is the first script line
// not yet run; `readyDone` makes the whenReady lines run once.
struct Runner {
  std::vector<std::string> whenReady;
  std::vector<ConsoleScriptLine> script;
  size_t next = 0;
  bool readyDone = false;
};

}  // namespace

std::vector<std::string> SplitConsoleLines(std::string_view text) {
  std::vector<std::string> lines;
  while (true) {
    const size_t semicolon = text.find(';');
    std::string_view line = Trim(text.substr(0, semicolon));
    if (!line.empty()) lines.emplace_back(line);
    // Must leave before the prefix is removed: npos + 1 wraps to 0, and the loop would never
    // advance.
    if (semicolon == std::string_view::npos) break;
    text.remove_prefix(semicolon + 1);
  }
  return lines;
}

// Errors are added to, not cleared, and the result is false if the list holds any, so it has to
// come in empty.
bool ParseConsoleScript(std::string_view text, const std::string& file, std::vector<ConsoleScriptLine>& lines,
                        std::vector<std::string>& errors) {
  lines.clear();
  int number = 0, lastFrame = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view raw = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (raw.empty() || raw.front() == '#') continue;
    const std::string where = file + ":" + std::to_string(number) + ": ";
    const size_t blank = raw.find(' ');
    std::string_view frameText = raw.substr(0, blank);
    int frame = 0;
    auto [at, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
    if (ec != std::errc() || at != frameText.data() + frameText.size() || frame < 1) {
      errors.push_back(where + "expected a frame number from 1, then a console line");
      continue;
    }
    // Equal frames are allowed and keep file order. Only accepted lines move lastFrame: after 10,
    // a 5 is an error, and a following 12 is still measured against 10.
    if (frame < lastFrame) {
      errors.push_back(where + "frame " + std::to_string(frame) + " goes back before frame " + std::to_string(lastFrame));
      continue;
    }
    std::string_view line = blank == std::string_view::npos ? std::string_view{} : Trim(raw.substr(blank + 1));
    if (line.empty()) {
      errors.push_back(where + "frame " + std::to_string(frame) + " has no console line");
      continue;
    }
    if (line.size() > Ostrel::Console::kMaxInput) line = line.substr(0, Ostrel::Console::kMaxInput);
    lastFrame = frame;
    lines.push_back({frame, std::string(line)});
  }
  if (!errors.empty()) lines.clear();
  return errors.empty();
}

// The engine is captured by reference and must outlive the task.
void StartConsoleLines(Engine& engine, std::vector<std::string> whenReady, std::vector<ConsoleScriptLine> script) {
  if (whenReady.empty() && script.empty()) return;
  auto runner = std::make_shared<Runner>();
  runner->whenReady = std::move(whenReady);
  runner->script = std::move(script);
  Routine routine;
  routine.Then([runner, &engine] {
    const int64_t frame = engine.time().frameCount;
    // A line whose frame comes while the title still loads the profile waits
    // for the first scene: run earlier, the loaded profile would replace what it did.
    const bool ready = FirstSceneReady();
    // Runs every line that is due, in order. With lines at 1, 5 and 300 and the first scene up at
    // frame 120, the first two run at 120 and the last at 300. Without a console the script waits,
    // since `next` stays put.
    while (ready && runner->next < runner->script.size() && runner->script[runner->next].frame <= frame &&
           Ostrel::Console::singleton)
      RunEchoed(runner->script[runner->next++].line);
    // Comes after the script loop, so script lines already due run ahead of the whenReady lines in
    // the same frame.
    if (!runner->readyDone && ready) {
      runner->readyDone = true;
      for (const std::string& line : runner->whenReady) RunEchoed(line);
    }
    const bool done = runner->next >= runner->script.size() && (runner->readyDone || runner->whenReady.empty());
    return done ? Wait::Done() : Wait::Frame().Again();
  });
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.tag = "ConsoleLines";
  engine.tasks().Start(std::move(routine), options);
}

}  // namespace qm
