// The game binary in a real window on a virtual X display, stepping fixed
// frames (--fixed-frames), against the headless run of the same seed, start
// time and input script: the same game states, outcome lines and state
// hash, and a last frame that passes the same pixel checks (the very same
// picture); and the PvP road from a named player's saved profile, both runs
// saving the same ticket, crowns, stars and streak. Skipped when xvfb-run is
// missing, unless QM_REQUIRE_WINDOW_TEST=1.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/main/shared_sprites.h"
#include "data/profile_storage.h"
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
  args = SharingPaintedSprites(std::move(args));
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

// Both runs ended well, the second in a window, with the same game states,
// outcome lines and state hash.
void ExpectSameRun(const GameRun& headless, const GameRun& window) {
  ASSERT_EQ(headless.code, 0);
  ASSERT_EQ(window.code, 0);
  std::vector<std::string> banner = Starting(window.lines, "Quillmarch ");
  ASSERT_EQ(banner.size(), 1u);
  EXPECT_EQ(banner[0].find("(headless)"), std::string::npos) << "the game ran in a window";
  for (const char* prefix : {"Game state: ", "Battle result: ", "State hash"})
    EXPECT_EQ(Starting(headless.lines, prefix), Starting(window.lines, prefix)) << prefix;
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
  // The run's options, then `more` (the profile's folder, say).
  std::vector<std::string> GameArgs(const std::string& shot, const std::vector<std::string>& more) const {
    std::vector<std::string> args{"--seed", "42", "--start-time", "2026-01-01T00:00:00Z", "--frames",
                                  std::to_string(frames), "--input-script", script, "--screenshot", shot,
                                  "--print-state-hash"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  GameRun Headless(const std::string& shot, const std::vector<std::string>& more = {"--no-save"}) {
    std::vector<std::string> args{QM_GAME_BINARY, "--headless"};
    for (const std::string& a : GameArgs(shot, more)) args.push_back(a);
    return Spawn(args, Environment({}, {}), dir / "headless.txt");
  }
  GameRun Window(const std::string& shot, const std::vector<std::string>& more = {"--no-save"}) {
    std::vector<std::string> args{"xvfb-run", "-a", "-s", "-screen 0 600x1000x24", QM_GAME_BINARY, "--fixed-frames"};
    for (const std::string& a : GameArgs(shot, more)) args.push_back(a);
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
  ExpectSameRun(headless, window);
  if (HasFatalFailure()) return;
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

// The shipped content with tutorials, the prologue and content locks off,
// beside the shipped one in `dir`.
fs::path OpenContent(const fs::path& dir) {
  const fs::path shipped = fs::path(QM_TEST_SOURCE_DIR) / "content", made = dir / "content";
  fs::create_directories(made / "GlobalData");
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "GlobalData") fs::create_symlink(entry.path(), made / entry.path().filename());
  fs::copy_file(shipped / "GlobalData" / "Links.json", made / "GlobalData" / "Links.json");
  std::ifstream in(shipped / "GlobalData" / "GlobalData.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* flag : {"IsShowTutorial", "IsShowPrologue", "IsContentLock"}) {
    const std::string on = "\"" + std::string(flag) + "\": true";
    if (size_t at = text.find(on); at != std::string::npos) text.replace(at, on.size(), "\"" + std::string(flag) + "\": false");
  }
  std::ofstream(made / "GlobalData" / "GlobalData.json") << text;
  return made;
}

// The saved profile of a data folder; a null root when there is none.
JsonValue SavedProfile(const fs::path& data) { return ProfileStorage(data.string(), "key_user").Load().root; }

TEST_F(WindowBattleTest, ThePvPRoadInAWindowReplaysTheHeadlessRunWithOneTicketSpent) {
  const fs::path content = OpenContent(dir);
  // A returning player ready for PvP: the terms accepted and the state
  // script's level, cards and tickets saved by a first headless run, then a
  // nickname written into the saved profile.
  const fs::path planted = dir / "planted";
  const fs::path terms = dir / "terms.txt";
  std::ofstream(terms) << "240 press 270 285\n241 release 270 285\n300 press 270 285\n301 release 270 285\n"
                          "360 press 270 285\n361 release 270 285\n";
  const std::string state = (fs::path(QM_TEST_SOURCE_DIR) / "tests/states/pvp_ready.txt").string();
  GameRun setup = Spawn({QM_GAME_BINARY, "--headless", "--data-dir", planted.string(), "--seed", "42", "--start-time",
                         "2026-01-01T00:00:00Z", "--content-dir", content.string(), "--frames", "500", "--input-script",
                         terms.string(), "--console-script", state},
                        Environment({}, {}), dir / "setup.txt");
  ASSERT_EQ(setup.code, 0);
  {
    ProfileStorage storage(planted.string(), "key_user");
    ProfileLoadResult loaded = storage.Load();
    const std::string unnamed = "\"nickName\":\"\"";
    const size_t at = loaded.text.find(unnamed);
    ASSERT_NE(at, std::string::npos) << "a profile without a name";
    loaded.text.replace(at, unnamed.size(), "\"nickName\":\"Rook\"");
    ASSERT_TRUE(storage.Save(loaded.text));
  }
  const JsonValue before = SavedProfile(planted);
  ASSERT_EQ(before["nickName"].AsString(), "Rook");
  const fs::path headlessData = dir / "headless-data", windowData = dir / "window-data";
  fs::copy(planted, headlessData, fs::copy_options::recursive);
  fs::copy(planted, windowData, fs::copy_options::recursive);

  script = (fs::path(QM_TEST_SOURCE_DIR) / "tools/samples/pvp_road.txt").string();
  const std::string console = (fs::path(QM_TEST_SOURCE_DIR) / "tools/samples/pvp_road_console.txt").string();
  frames = 3800;
  auto more = [&](const fs::path& data) {
    return std::vector<std::string>{"--data-dir", data.string(), "--content-dir", content.string(), "--console-script",
                                    console};
  };
  const std::string headlessShot = (dir / "headless.png").string(), windowShot = (dir / "window.png").string();
  std::future<GameRun> headlessRun =
      std::async(std::launch::async, [&] { return Headless(headlessShot, more(headlessData)); });
  GameRun window = Window(windowShot, more(windowData));
  GameRun headless = headlessRun.get();
  ExpectSameRun(headless, window);
  if (HasFatalFailure()) return;
  const std::vector<std::string> states = Starting(headless.lines, "Game state: ");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), "Game state: LobbyState_Running") << "back in the lobby";
  EXPECT_NE(std::find(states.begin(), states.end(), "Game state: DungeonState_Running"), states.end());
  const std::vector<std::string> outcomes = Starting(headless.lines, "Battle result: ");
  ASSERT_EQ(outcomes.size(), 1u);
  const std::string win = "Battle result: PvP Clear by castle stars ";
  ASSERT_EQ(outcomes[0].rfind(win, 0), 0u) << outcomes[0];
  ASSERT_EQ(Starting(headless.lines, "State hash").size(), 1u);

  // The saved profiles after both runs: the same, one ticket fewer, the
  // result's crowns and stars, a streak of one.
  int stars = 0, crowns = 0;
  ASSERT_EQ(std::sscanf(outcomes[0].c_str() + win.size(), "%d crowns +%d", &stars, &crowns), 2) << outcomes[0];
  for (const fs::path& data : {headlessData, windowData}) {
    SCOPED_TRACE(data.filename().string());
    const JsonValue after = SavedProfile(data);
    EXPECT_EQ(after["pvpTicket"]["pvpTicket"].AsInt(), before["pvpTicket"]["pvpTicket"].AsInt() - 1);
    EXPECT_EQ(after["pvpTrophy"].AsInt(), before["pvpTrophy"].AsInt() + crowns);
    EXPECT_EQ(after["pvpBattlePassData"]["star"].AsInt(), before["pvpBattlePassData"]["star"].AsInt() + stars);
    EXPECT_EQ(after["pvpContinueWin"].AsInt(), before["pvpContinueWin"].AsInt() + 1);
    EXPECT_EQ(after["pvpWin"].AsInt(), before["pvpWin"].AsInt() + 1);
  }
}

}  // namespace
}  // namespace qm
