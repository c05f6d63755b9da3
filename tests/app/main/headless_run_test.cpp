// The game binary run headless, as CI and players without a display run it.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/command_line.h"
#include "engine/render/framebuffer.h"

extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;

int RunGame(std::vector<std::string> args) {
  std::vector<char*> argv;
  std::string binary = QM_GAME_BINARY;
  argv.push_back(binary.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ExpectColour(Rgba8 got, Rgba8 want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 2) << what;
  EXPECT_NEAR(got.g, want.g, 2) << what;
  EXPECT_NEAR(got.b, want.b, 2) << what;
  EXPECT_EQ(got.a, 255) << what;
}

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qm_run_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(HeadlessRunTest, ScreenshotShowsTheBootScreenAtKnownPoints) {
  std::string shot = (dir / "out.png").string();
  ASSERT_EQ(RunGame({"--headless", "--frames", "120", "--screenshot", shot, "--data-dir", dir.string()}), 0);
  Framebuffer frame;
  ASSERT_TRUE(frame.LoadPng(shot)) << shot;
  ASSERT_EQ(frame.width(), 540);
  ASSERT_EQ(frame.height(), 960);
  // Pixel rows count from the top of the image.
  ExpectColour(frame.GetPixel(270, 480), {232, 186, 64}, "the emblem sits in the middle");
  ExpectColour(frame.GetPixel(10, 10), {34, 52, 88}, "sky at the top");
  ExpectColour(frame.GetPixel(10, 950), {74, 128, 66}, "field at the bottom");
  ExpectColour(frame.GetPixel(270, 300), {34, 52, 88}, "sky above the emblem");
}

TEST_F(HeadlessRunTest, ScreenSizeFlagAndBadArguments) {
  std::string shot = (dir / "small.png").string();
  ASSERT_EQ(RunGame({"--headless", "--frames", "3", "--screen", "320x480", "--screenshot", shot, "--no-save"}), 0);
  Framebuffer frame;
  ASSERT_TRUE(frame.LoadPng(shot));
  EXPECT_EQ(frame.width(), 320);
  EXPECT_EQ(frame.height(), 480);
  EXPECT_EQ(RunGame({"--frames", "many"}), 2);
  EXPECT_EQ(RunGame({"--bogus"}), 2);
}

TEST(CommandLineTest, ParsesEveryFlag) {
  std::string error;
  auto o = ParseCommandLine({"--headless", "--frames", "5", "--seed", "99", "--screen", "600x800", "--screenshot",
                             "a.png", "--data-dir", "/tmp/d", "--input-script", "s.txt", "--platform", "android"},
                            error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 5);
  EXPECT_EQ(o->seed, 99u);
  EXPECT_EQ(o->screenWidth, 600);
  EXPECT_EQ(o->screenHeight, 800);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->inputScript, "s.txt");
  EXPECT_EQ(o->platform, "android");
  for (auto bad : std::vector<std::vector<std::string>>{{"--screen", "10x10"}, {"--screen", "wide"}, {"--frames"},
                                                       {"--frames", "-3"}, {"--platform", "toaster"}}) {
    EXPECT_FALSE(ParseCommandLine(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandLineTest, ThePlatformHelpNamesEveryValueTheParserTakes) {
  const std::string help = CommandLineHelp();
  const size_t start = help.find("  --platform");
  ASSERT_NE(start, std::string::npos);
  const std::string line = help.substr(start, help.find('\n', start) - start);
  for (const char* platform : {"android", "desktop"}) {
    std::string error;
    EXPECT_TRUE(ParseCommandLine({"--platform", platform}, error)) << error;
    EXPECT_NE(line.find(platform), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace qm
