// The game binary's boot, run as a player runs it without a display: the
// game states it prints on each road, the loading progress, and what its
// last frame shows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/main/shared_sprites.h"
#include "engine/render/framebuffer.h"

extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int code = -1;
  std::vector<std::string> lines;
};

// Runs the game with its output (both streams) caught in `log`.
RunResult RunGame(std::vector<std::string> args, const fs::path& log) {
  args = SharingPaintedSprites(std::move(args));
  std::vector<char*> argv;
  std::string binary = QM_GAME_BINARY;
  argv.push_back(binary.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  RunResult result;
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) result.lines.push_back(line);
  return result;
}

// The text after `prefix` of every line that starts with it.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.starts_with(prefix)) found.push_back(line.substr(prefix.size()));
  return found;
}

void ExpectColour(Rgba8 got, Rgba8 want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 2) << what;
  EXPECT_NEAR(got.g, want.g, 2) << what;
  EXPECT_NEAR(got.b, want.b, 2) << what;
}

// Enough frames for tools/samples/first_battle_win.txt to win it.
constexpr const char* kSampleWinFrames = "2400";

class BootRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qm_boot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A content folder that is the game's own but for its build configuration.
  std::string ContentWithConfiguration(const std::string& json) {
    fs::path content = dir / "content";
    fs::create_directories(content / "GlobalData");
    for (const auto& entry : fs::directory_iterator(QM_TEST_CONTENT_DIR))
      if (entry.path().filename() != "GlobalData") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    std::ofstream(content / "GlobalData" / "GlobalData.json") << json;
    return content.string();
  }

  fs::path dir;
};

void ExpectProgressRisesToAHundred(const std::vector<std::string>& lines) {
  std::vector<std::string> progress = After(lines, "Loading ");
  ASSERT_FALSE(progress.empty());
  int last = -1;
  for (const std::string& p : progress) {
    int value = std::stoi(p);
    EXPECT_GT(value, last) << "progress only rises";
    last = value;
  }
  EXPECT_EQ(progress.back(), "100%");
}

TEST_F(BootRunTest, ANewPlayerGoesFromTheTitleToTheFirstBattle) {
  std::string shot = (dir / "battle.png").string();
  RunResult run = RunGame({"--headless", "--frames", "900", "--data-dir", (dir / "data").string(), "--screenshot", shot},
                          dir / "log.txt");
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(After(run.lines, "Game state: "),
            (std::vector<std::string>{"TitleState_Ready", "TitleState_Running", "DungeonState_Ready",
                                      "DungeonState_Running"}));
  ExpectProgressRisesToAHundred(run.lines);
  EXPECT_EQ(After(run.lines, "Popup: "), (std::vector<std::string>{"TermsPopup", "ProloguePopup"}));
  Framebuffer frame;
  ASSERT_TRUE(frame.LoadPng(shot));
  // The ground is painted (grass, the lane through the middle): bright, unlike the dark sky.
  const Rgba8 ground = frame.GetPixel(270, 480);
  EXPECT_GT(ground.r + ground.g + ground.b, 300) << "the arena's ground in the middle";
  ExpectColour(frame.GetPixel(10, 10), {24, 40, 32}, "the arena's sky at the top");
  EXPECT_TRUE(fs::exists(dir / "data" / "key_user.bin")) << "the new profile was saved";
  // The taps that answered the terms and the prologue were not the player's.
  std::ifstream prefs(dir / "data" / "prefs.txt");
  std::string saved((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved.find("Terms"), std::string::npos);
  EXPECT_EQ(saved.find("Prologue"), std::string::npos);
}

TEST_F(BootRunTest, WithTutorialsOffTheTitleHandsOverToTheLobby) {
  std::string content = ContentWithConfiguration(R"({"IsShowTutorial": false, "IsShowPrologue": false})");
  std::string shot = (dir / "lobby.png").string();
  RunResult run = RunGame({"--headless", "--frames", "900", "--content-dir", content, "--data-dir",
                           (dir / "data").string(), "--screenshot", shot},
                          dir / "log.txt");
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(After(run.lines, "Game state: "), (std::vector<std::string>{"TitleState_Ready", "TitleState_Running",
                                                                         "LobbyState_Ready", "LobbyState_Running"}));
  ExpectProgressRisesToAHundred(run.lines);
  EXPECT_EQ(After(run.lines, "Popup: "), std::vector<std::string>{"TermsPopup"});
  Framebuffer frame;
  ASSERT_TRUE(frame.LoadPng(shot));
  ExpectColour(frame.GetPixel(10, 10), {27, 34, 54}, "the lobby's goods bar at the top");
  ExpectColour(frame.GetPixel(2, 955), {27, 34, 54}, "the tab bar at the bottom");
  ExpectColour(frame.GetPixel(110, 800), {242, 169, 59}, "the arena tab's battle button");
}

// The named part of a printed state hash ("<total> battle=... profile=...").
std::string HashPart(const std::string& printed, const std::string& name) {
  const size_t at = printed.find(" " + name + "=");
  return at == std::string::npos ? std::string() : printed.substr(at + name.size() + 2, 16);
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(BootRunTest, ASeedAStartTimeAndAScriptReplayANewPlayersRunToTheLobby) {
  std::string content = ContentWithConfiguration(R"({"IsShowTutorial": false, "IsShowPrologue": false})");
  fs::path script = dir / "taps.txt";
  std::ofstream(script) << "# taps in the lobby\n700 press 270 300\n702 release 270 300\n760 press 100 800\n761 release 100 800\n";
  struct Run {
    std::vector<std::string> states, atExit, atFrame;
    std::string profile;
  };
  auto run = [&](const std::string& name, const std::string& seed, const std::string& start) {
    fs::path data = dir / name;
    fs::create_directories(data);
    RunResult result = RunGame({"--headless", "--frames", "900", "--content-dir", content, "--data-dir", data.string(),
                                "--seed", seed, "--start-time", start, "--input-script", script.string(),
                                "--print-state-hash", "--state-hash-at", "450"},
                               dir / (name + ".log"));
    EXPECT_EQ(result.code, 0) << name;
    return Run{After(result.lines, "Game state: "), After(result.lines, "State hash: "),
               After(result.lines, "State hash at frame 450: "), FileBytes(data / "key_user.bin")};
  };
  const std::string newYear = "2026-01-01T00:00:00Z";
  const Run first = run("first", "7", newYear);
  const Run again = run("again", "7", newYear);
  ASSERT_FALSE(first.states.empty());
  EXPECT_EQ(first.states.back(), "LobbyState_Running");
  ASSERT_EQ(first.atExit.size(), 1u);
  ASSERT_EQ(first.atFrame.size(), 1u);
  EXPECT_FALSE(HashPart(first.atExit[0], "profile").empty()) << first.atExit[0];
  EXPECT_EQ(again.states, first.states);
  EXPECT_EQ(again.atFrame, first.atFrame);
  EXPECT_EQ(again.atExit, first.atExit);
  EXPECT_FALSE(first.profile.empty());
  EXPECT_TRUE(again.profile == first.profile) << "the saved profiles match byte for byte";

  // Another starting instant: the profile's start and quest dates move.
  const Run spring = run("spring", "7", "2026-03-01T00:00:00Z");
  EXPECT_NE(HashPart(spring.atExit.at(0), "profile"), HashPart(first.atExit[0], "profile"));
  // Another seed: the new player's drawn name and tasks change.
  const Run otherSeed = run("other", "8", newYear);
  EXPECT_NE(HashPart(otherSeed.atExit.at(0), "profile"), HashPart(first.atExit[0], "profile"));
}

// Content lacking a row the profile is reconciled against stops the game
// before it reads the profile: the message names the row, the run ends with
// a failure status, and the profile file is as it was.
TEST_F(BootRunTest, ContentLackingARequiredRowStopsBeforeTheProfileWithAFailureStatus) {
  fs::path content = dir / "content";
  fs::create_directories(content / "tbl_data");
  for (const auto& entry : fs::directory_iterator(QM_TEST_CONTENT_DIR))
    if (entry.path().filename() != "tbl_data") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  std::ifstream in(fs::path(QM_TEST_CONTENT_DIR) / "tbl_data" / "tbl_data.json", std::ios::binary);
  std::stringstream asset;
  asset << in.rdbuf();
  std::string text = asset.str();
  const size_t row = text.find("\n  \"DefineValue_USER_NEED_EXP\": ");
  ASSERT_NE(row, std::string::npos);
  text.erase(row, text.find('\n', row + 1) - row);
  std::ofstream(content / "tbl_data" / "tbl_data.json", std::ios::binary) << text;
  const std::string profile = "a level-7 player's profile, whatever its bytes";
  std::ofstream(dir / "data" / "key_user.bin", std::ios::binary) << profile;

  RunResult run = RunGame({"--headless", "--frames", "600", "--content-dir", content.string(), "--data-dir",
                           (dir / "data").string()},
                          dir / "log.txt");
  EXPECT_EQ(run.code, 3);
  bool named = false;
  for (const std::string& line : run.lines)
    named = named || (line.find("Start-up stopped") != std::string::npos &&
                      line.find("DefineValue_USER_NEED_EXP") != std::string::npos);
  EXPECT_TRUE(named) << "the message names the missing row";
  std::ifstream saved(dir / "data" / "key_user.bin", std::ios::binary);
  std::stringstream bytes;
  bytes << saved.rdbuf();
  EXPECT_EQ(bytes.str(), profile);
  EXPECT_FALSE(fs::exists(dir / "data" / "key_user.bin.bak"));
}

// The shipped sample script plays a new player's first battle and wins it:
// its gestures pass the tutorial's pages and guided shots, its launches then
// bring the portal down, and the run prints the win line once.
// A first scene that cannot be read leaves nothing to show: the game says
// which file is wrong and where, and ends with the failure status instead
// of standing on an empty screen.
TEST_F(BootRunTest, AMalformedFirstSceneStopsTheStartNamingTheFileWithAFailureStatus) {
  fs::path content = dir / "content";
  fs::create_directories(content / "scenes");
  for (const auto& entry : fs::directory_iterator(QM_TEST_CONTENT_DIR))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(QM_TEST_CONTENT_DIR) / "scenes"))
    fs::copy(entry.path(), content / "scenes" / entry.path().filename());
  std::ofstream(content / "scenes" / "TitleScene.json", std::ios::binary) << "{\n  \"roots\": [\n    {\"name\": \"Title\",,\n";
  RunResult run = RunGame({"--headless", "--frames", "600", "--content-dir", content.string(), "--data-dir",
                           (dir / "data").string()},
                          dir / "log.txt");
  EXPECT_EQ(run.code, 3);
  bool named = false;
  for (const std::string& line : run.lines)
    named = named || (line.find("Start-up stopped") != std::string::npos && line.find("TitleScene.json:3:") != std::string::npos);
  EXPECT_TRUE(named) << "the message names the file and the line";
  EXPECT_FALSE(fs::exists(dir / "data" / "key_user.bin")) << "no profile was made";
}

TEST_F(BootRunTest, TheSampleBattleScriptWinsTheFirstBattle) {
  const std::string script = std::string(QM_TEST_SOURCE_DIR) + "/tools/samples/first_battle_win.txt";
  RunResult run = RunGame({"--headless", "--no-save", "--seed", "42", "--start-time", "2026-01-01T00:00:00Z", "--frames",
                           std::string(kSampleWinFrames), "--input-script", script},
                          dir / "sample_win.txt");
  ASSERT_EQ(run.code, 0);
  const std::vector<std::string> outcomes = After(run.lines, "Battle result: ");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].starts_with("Arena Clear by portal stars ")) << outcomes[0];
}

// A new player's first battle left alone waits on its tutorial's first page:
// the stage never starts, so no outcome line comes; the same seed replays
// the run to the same state.
TEST_F(BootRunTest, AFirstBattleLeftAloneWaitsOnItsTutorialAndReplaysAlike) {
  std::vector<std::string> outcomes[2], hashes[2];
  std::future<RunResult> runs[2];
  for (int i = 0; i < 2; ++i)
    runs[i] = std::async(std::launch::async, [this, i] {
      return RunGame({"--headless", "--no-save", "--seed", "42", "--start-time", "2026-01-01T00:00:00Z", "--frames",
                      "1800", "--print-state-hash"},
                     dir / ("battle" + std::to_string(i) + ".txt"));
    });
  for (int i = 0; i < 2; ++i) {
    RunResult run = runs[i].get();
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(After(run.lines, "Game state: ").back(), "DungeonState_Running");
    outcomes[i] = After(run.lines, "Battle result: ");
    hashes[i] = After(run.lines, "State hash: ");
  }
  EXPECT_TRUE(outcomes[0].empty()) << outcomes[0][0];
  ASSERT_FALSE(hashes[0].empty());
  EXPECT_EQ(hashes[1], hashes[0]);
}

}  // namespace
}  // namespace qm
