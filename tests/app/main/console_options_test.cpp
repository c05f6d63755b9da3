// The test build's console options of the game binary: lines run once the
// first scene is up and are echoed with what they printed, a console script
// runs at its frames and replays, a bad script runs nothing, and no line
// ever reaches anything but the console's command table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/main/run_game.h"

#ifdef QM_DEVTOOLS

namespace qm {
namespace {

namespace fs = std::filesystem;

// Runs the game with console options and judges it by its exit code and captured log. Run supplies
// the shared arguments, with a fixed seed and start time, so two runs differ only in what a test
// adds; Hash then takes the state line from each log for comparison. Scratch files and the cache
// go into a folder named after the process id, which is removed after each test.
class ConsoleOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qm_console_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
  std::string Hash(const std::string& log) {
    const size_t at = log.find("State hash: ");
    // Returns the line without its newline, or an empty string when none was printed, so callers
    // must rule out empty before comparing two hashes.
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
  }
  // Only builds the argument list; RunGame starts the game.
  std::vector<std::string> Run(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--no-save", "--seed", "5", "--start-time", "2026-01-01T00:00:00Z",
                                     "--frames", "700", "--print-state-hash"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  fs::path dir;
};

TEST_F(ConsoleOptionsTest, LinesRunOnceTheFirstSceneIsUpAndAreEchoed) {
  const fs::path out = dir / "out.txt";
  // Semicolons separate the lines and the spaces around each are trimmed, so " Nope 3 " is echoed
  // as "Nope 3". Unknown and refused lines do not change the exit code of 0.
  ASSERT_EQ(RunGame(Run({"--console", "Gold 1000; OX_INFO;; Nope 3 ; Level 0"}), out.string()), 0);
  const std::string log = Read(out);
  const size_t running = log.find("Game state: DungeonState_Running");
  const size_t first = log.find("console> Gold 1000\n");
  ASSERT_NE(running, std::string::npos) << log;
  ASSERT_NE(first, std::string::npos) << log;
  // Both are offsets into the log, so the smaller one was printed earlier.
  EXPECT_LT(running, first);
  EXPECT_NE(log.find("console> OX_INFO\n<color=#00FFFF>> "), std::string::npos) << log;
  EXPECT_NE(log.find("console> Nope 3\n"), std::string::npos) << log;  // recorded, nothing runs
  EXPECT_NE(log.find("console> Level 0\n<color=#FF0000>> Level: 0 is refused"), std::string::npos) << log;
}

TEST_F(ConsoleOptionsTest, AScriptReplaysAndChangesTheRunItIsIn) {
  const fs::path script = dir / "state.txt";
  // Each line is a frame and a command; comments and blank lines are skipped, and two commands may
  // share a frame.
  Write(script, "# a richer player a day later\n30 Gold 1000\n30 AddTimeDay 1\n\n45 Trophy 500\n");
  const fs::path a = dir / "a.txt", b = dir / "b.txt", none = dir / "none.txt";
  ASSERT_EQ(RunGame(Run({"--console-script", script.string()}), a.string()), 0);
  ASSERT_EQ(RunGame(Run({"--console-script", script.string()}), b.string()), 0);
  ASSERT_EQ(RunGame(Run({}), none.string()), 0);
  const std::string hashA = Hash(Read(a));
  ASSERT_FALSE(hashA.empty()) << Read(a);
  EXPECT_EQ(Hash(Read(b)), hashA);
  EXPECT_NE(Hash(Read(none)), hashA);
  EXPECT_NE(Read(a).find("console> Trophy 500\n"), std::string::npos);

  // A state script's lines at frame 1 wait for the loaded profile, so its player is the one the run plays.
  const fs::path mid = dir / "mid.txt";
  ASSERT_EQ(RunGame(Run({"--console-script", std::string(QM_TEST_SOURCE_DIR) + "/tests/states/mid_game_lobby.txt"}),
                    mid.string()),
            0);
  const std::string midLog = Read(mid);
  EXPECT_LT(midLog.find("Game state: DungeonState_Running"), midLog.find("console> Level 8\n")) << midLog;
  // Compares only the part from "profile=" on, so a difference in the battle alone cannot satisfy
  // the check. If that part is missing, substr throws and the test fails.
  auto profile = [](const std::string& hash) { return hash.substr(hash.find("profile=")); };
  EXPECT_NE(profile(Hash(midLog)), profile(Hash(Read(none))));
}

TEST_F(ConsoleOptionsTest, ABadScriptNamesEachBadLineAndRunsNothing) {
  const fs::path script = dir / "bad.txt";
  Write(script, "abc Gold 1\n10 Gold 2\n5\n4 Gold 3\n0 Gold 4\n");
  const fs::path out = dir / "out.txt";
  EXPECT_NE(RunGame(Run({"--console-script", script.string()}), out.string()), 0);
  const std::string log = Read(out);
  for (int line : {1, 3, 4, 5})
    EXPECT_NE(log.find(script.string() + ":" + std::to_string(line) + ": "), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(log.find(script.string() + ":2: "), std::string::npos) << log;
  // Even the good line must not run: one bad line stops the whole script.
  EXPECT_EQ(log.find("console>"), std::string::npos) << log;
  EXPECT_NE(RunGame(Run({"--console-script", (dir / "missing.txt").string()}), out.string()), 0);
  EXPECT_NE(Read(out).find("cannot read the console script"), std::string::npos);
}

TEST_F(ConsoleOptionsTest, LinesNeverReachAShellOrAFile) {
  const fs::path here = fs::current_path();
  // Leftovers from an earlier run would look like files made by this one, so they are removed
  // first.
  for (const char* name : {"X", "Y", "Z"}) fs::remove(here / name);
  const fs::path out = dir / "out.txt";
  // The split at semicolons makes "touch X" a console line of its own, which the command table
  // does not know.
  ASSERT_EQ(RunGame(Run({"--console", "Gold 1; touch X; $(touch Y); `touch Z`; OpenPopup ../X; Gold %n%s"}),
                    out.string()),
            0);
  for (const char* name : {"X", "Y", "Z"}) EXPECT_FALSE(fs::exists(here / name)) << name;
  // The percent signs come back unchanged, so the echoed text is not used as a format string.
  EXPECT_NE(Read(out).find("console> Gold %n%s\n"), std::string::npos);
}

}  // namespace
}  // namespace qm

#endif  // QM_DEVTOOLS
