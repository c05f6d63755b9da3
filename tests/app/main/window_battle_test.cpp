// The game binary in a real window on a virtual X display, stepping fixed
// frames (--fixed-frames), against the headless run of the same seed, start
// time and input script: the same game states, outcome lines and state
// hash, and a last frame that passes the same pixel checks (the very same
// picture). Skipped when xvfb-run is missing, unless QM_REQUIRE_WINDOW_TEST=1.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/render/framebuffer.h"

extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;

struct GameRun {
  int code = -1;
  std::vector<std::string> lines;
};

// The process environment without the names in `drop`, with `add` after it.
std::vector<std::string> Environment(const std::vector<std::string>& drop, const std::vector<std::string>& add) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    bool dropped = false;
    for (const std::string& name : drop) dropped = dropped || entry.rfind(name + "=", 0) == 0;
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), add.begin(), add.end());
  return env;
}

GameRun Spawn(std::vector<std::string> args, std::vector<std::string> env, const fs::path& log) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  GameRun run;
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

// Frames from the start through tools/samples/first_battle_win.txt's won
// first battle, its result popup's "Open Box", the box's reveal and summary
// tapped through and the way back, to the lobby uncovered (reached by frame
// 2800; the script's next tap falls after 3000).
constexpr int kFrames = 2900;

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

class WindowBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) {
      const char* require = std::getenv("QM_REQUIRE_WINDOW_TEST");
      if (require && std::string(require) == "1") FAIL() << "xvfb-run is missing and QM_REQUIRE_WINDOW_TEST=1";
      GTEST_SKIP() << "xvfb-run is missing: window test skipped";
    }
    dir = fs::temp_directory_path() / ("qm_window_battle_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
  }
  std::vector<std::string> GameArgs(const std::string& shot) const {
    return {"--no-save", "--seed", "42", "--start-time", "2026-01-01T00:00:00Z", "--frames", std::to_string(frames),
            "--input-script", script, "--screenshot", shot, "--print-state-hash"};
  }
  GameRun Headless(const std::string& shot) {
    std::vector<std::string> args{QM_GAME_BINARY, "--headless"};
    for (const std::string& a : GameArgs(shot)) args.push_back(a);
    return Spawn(args, Environment({}, {}), dir / "headless.txt");
  }
  GameRun Window(const std::string& shot) {
    std::vector<std::string> args{"xvfb-run", "-a", "-s", "-screen 0 600x1000x24", QM_GAME_BINARY, "--fixed-frames"};
    for (const std::string& a : GameArgs(shot)) args.push_back(a);
    // The headless helper's dummy video driver must not reach the window;
    // sound stays on the dummy driver, as the virtual display has no device.
    // The display libraries are unloaded before a sanitized build's leak
    // report, which then shows their exit-time caches as leaks of unknown
    // modules; our own leaks are the headless runs' to catch.
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = "ASAN_OPTIONS=" + std::string(old) + ":detect_leaks=0";
    return Spawn(args, Environment({"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "ASAN_OPTIONS"}, {"SDL_AUDIODRIVER=dummy", asan}),
                 dir / "window.txt");
  }

  fs::path dir;
  std::string script;
  int frames = 0;
};

// The last frame's marks, rows from the top: the lobby after the won
// battle, with its goods bar, the arena tab's trophy board and green panel,
// the level button and the raised arena tab.
void ExpectLobbyFrame(const Framebuffer& frame, const char* run) {
  SCOPED_TRACE(run);
  auto text = [](Rgba8 c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); };
  auto near = [](Rgba8 got, Rgba8 want) {
    return std::abs(got.r - want.r) <= 12 && std::abs(got.g - want.g) <= 12 && std::abs(got.b - want.b) <= 12;
  };
  const struct {
    int x, y;
    Rgba8 want;
    const char* what;
  } marks[] = {
      {300, 37, {27, 35, 56, 255}, "the goods bar"},
      {270, 145, {27, 35, 56, 255}, "the trophy board"},
      {40, 600, {62, 107, 79, 255}, "the arena panel"},
      {60, 290, {74, 111, 164, 255}, "the level button"},
      {270, 940, {102, 81, 56, 255}, "the raised arena tab"},
  };
  for (const auto& mark : marks) {
    Rgba8 got = frame.GetPixel(mark.x, mark.y);
    EXPECT_TRUE(near(got, mark.want)) << mark.what << " is " << text(got);
  }
}

TEST_F(WindowBattleTest, AScriptedFirstBattleInAWindowReplaysTheHeadlessRunBackToTheLobby) {
  // A new player's first battle: the start-up's popups answered, the
  // tutorial's pages passed, launches from both slots until the win, then
  // the result popup's button back to the lobby.
  script = (fs::path(QM_TEST_SOURCE_DIR) / "tools/samples/first_battle_win.txt").string();
  frames = kFrames;
  const std::string headlessShot = (dir / "headless.png").string(), windowShot = (dir / "window.png").string();
  // Side by side: each steps its own fixed frames, so neither waits for the other.
  std::future<GameRun> headlessRun = std::async(std::launch::async, [&] { return Headless(headlessShot); });
  GameRun window = Window(windowShot);
  GameRun headless = headlessRun.get();
  ASSERT_EQ(headless.code, 0);
  ASSERT_EQ(window.code, 0);
  std::vector<std::string> banner = Starting(window.lines, "Quillmarch ");
  ASSERT_EQ(banner.size(), 1u);
  EXPECT_EQ(banner[0].find("(headless)"), std::string::npos) << "the game ran in a window";

  for (const char* prefix : {"Game state: ", "Battle result: ", "State hash"})
    EXPECT_EQ(Starting(headless.lines, prefix), Starting(window.lines, prefix)) << prefix;
  EXPECT_EQ(Starting(window.lines, "Game state: ").back(), "Game state: LobbyState_Running");
  const std::vector<std::string> outcomes = Starting(window.lines, "Battle result: ");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].rfind("Battle result: Arena Clear by portal stars ", 0), 0u) << outcomes[0];
  ASSERT_EQ(Starting(window.lines, "State hash").size(), 1u);

  Framebuffer h, w;
  ASSERT_TRUE(h.LoadPng(headlessShot));
  ASSERT_TRUE(w.LoadPng(windowShot));
  ExpectLobbyFrame(h, "headless");
  ExpectLobbyFrame(w, "window");
  ASSERT_EQ(h.width(), w.width());
  ASSERT_EQ(h.height(), w.height());
  int differing = 0;
  for (int y = 0; y < h.height(); ++y)
    for (int x = 0; x < h.width(); ++x) {
      Rgba8 a = h.GetPixel(x, y), b = w.GetPixel(x, y);
      differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
    }
  EXPECT_EQ(differing, 0) << "the window's last frame is the headless one";
}

}  // namespace
}  // namespace qm
