// The game binary run headless, as CI and players without a display run it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/command_line.h"
#include "engine/render/framebuffer.h"

// Starts the built game as a child process and judges it from outside: by its exit status, the
// text it logs, the screenshots it writes and the files it leaves behind. The fixture supplies a
// scratch folder and points the cache there through the environment, which RunGame passes on, so
// SetUp must come before any run. Other tests call the command-line parser and the data folder
// check directly, where parsed values or message wording matter. In the runs here, status 0 means
// finished, 1 an unusable data folder, 2 a refused command line and 3 unusable content.
extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;

// With `output` set, the run's standard output and errors go to that file.
int RunGame(std::vector<std::string> args, const std::string& output = {}) {
  // The array holds bare pointers into `binary` and `args`, so both must stay alive and unchanged
  // until the spawn below. By convention the first entry is the program itself, and a null pointer
  // has to end the list.
  std::vector<char*> argv;
  std::string binary = QM_GAME_BINARY;
  argv.push_back(binary.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (!output.empty()) {
    // Descriptor 1 is opened on the file first and then copied onto 2. Both streams so share one
    // file offset and append in turn instead of overwriting each other. O_TRUNC lets a test reuse
    // the same output name for several runs.
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
  }
  pid_t pid = 0;
  // posix_spawn returns an error number instead of setting errno, and zero means the child was
  // started. Passing `environ` hands on the cache folder that the fixture set.
  const int spawned = posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  // Blocks until the game ends, so callers can read its log and screenshots as soon as RunGame
  // returns. A game killed by a signal has no exit status and comes back as -1, like a failed
  // spawn, so a crash cannot pass for an expected status.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each colour channel may be off by 2 either way, while alpha must be exactly 255 whatever `want`
// holds.
void ExpectColour(Rgba8 got, Rgba8 want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 2) << what;
  EXPECT_NEAR(got.g, want.g, 2) << what;
  EXPECT_NEAR(got.b, want.b, 2) << what;
  EXPECT_EQ(got.a, 255) << what;
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  // With an error code the iterator reports failure instead of throwing, so a folder that is
  // missing or cannot be read gives an empty list.
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, and sorting lets two listings of one folder be compared
  // directly.
  std::sort(names.begin(), names.end());
  return names;
}

// Each test starts with an empty scratch folder of its own. Tests of one process run in turn and
// reuse the name, since TearDown removes the folder, while the process id keeps parallel test
// processes apart.
class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qm_run_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The runs keep their painted sprites here, not in the developer's cache.
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(HeadlessRunTest, ScreenshotShowsTheBootScreenAtKnownPoints) {
  std::string shot = (dir / "out.png").string();
  ASSERT_EQ(RunGame({"--headless", "--frames", "120", "--screenshot", shot, "--data-dir", dir.string()}), 0);
  Framebuffer frame;
  ASSERT_TRUE(frame.LoadPng(shot)) << shot;
  // No --screen is passed, so this is the default size. The fixed points below hold only for it,
  // so a mismatch stops the test here.
  ASSERT_EQ(frame.width(), 540);
  ASSERT_EQ(frame.height(), 960);
  // Pixel rows count from the top of the image.
  ExpectColour(frame.GetPixel(10, 10), {34, 52, 88}, "sky at the top");
  ExpectColour(frame.GetPixel(10, 950), {74, 128, 66}, "field at the bottom");
  ExpectColour(frame.GetPixel(270, 100), {34, 52, 88}, "sky above the emblem");
  // The emblem: a gold crown on the crest, the name on its ribbon, a glow
  // around it, drawn with many colours and smooth (anti-aliased) edges.
  auto near = [](Rgba8 a, Rgba8 b, int tolerance) {
    // The tolerance applies to each channel separately and includes its limit. Alpha is not
    // compared.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  };
  EXPECT_TRUE(near(frame.GetPixel(270, 375), {0xF5, 0xC5, 0x42, 255}, 30)) << "the crown in the crest's middle";
  std::set<uint32_t> colours;
  int cream = 0;
  // Scans a block around the emblem, 500 pixels wide and 510 high, gathering the distinct colours
  // and the cream pixels in one pass.
  for (int y = 150; y < 660; ++y)
    for (int x = 20; x < 520; ++x) {
      const Rgba8 p = frame.GetPixel(x, y);
      // Packs the three channels into one number so the set can compare them: {34, 52, 88} becomes
      // 0x223458. Alpha is left out.
      colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
      // The condition adds 1 or 0. Only rows 456 to 544, where the ribbon lies, count towards the
      // letters, so cream tones elsewhere in the emblem do not help.
      cream += y > 455 && y < 545 && near(p, {0xFF, 0xF4, 0xD6, 255}, 20);
    }
  EXPECT_GT(colours.size(), 150u) << "many colours, not a flat square";
  EXPECT_GT(cream, 300) << "the name's letters on the ribbon";
  // The sky colour must be missed by more than 3 in at least one channel, a little beyond the 2
  // that ExpectColour allows for plain sky.
  EXPECT_FALSE(near(frame.GetPixel(60, 405), {34, 52, 88}, 3)) << "the glow lights the sky beside the crest";
  // Across the crest's left edge the colour steps through in-between shades.
  int between = 0;
  for (int x = 120; x < 175; ++x) {
    const Rgba8 p = frame.GetPixel(x, 330), q = frame.GetPixel(x + 1, 330);
    // The sum is worked out before the comparison, so one neighbouring pair adds at most 1. A step
    // from {34, 52, 88} to {37, 54, 90} changes by 3 + 2 + 2 = 7 and counts, while a change of 6
    // does not.
    between += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 6;
  }
  // At least three separate steps are needed; a hard edge between two flat colours would give just
  // one.
  EXPECT_GT(between, 2) << "smooth edges";
}

std::string ReadText(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, so the checks on expected text fail
  // with a message instead of an exception.
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text after `prefix` up to the end of its line; empty when absent.
std::string LineAfter(const std::string& text, const std::string& prefix) {
  const size_t at = text.find(prefix);
  if (at == std::string::npos) return {};
  const size_t from = at + prefix.size();
  // When no line end follows, find gives npos and the length becomes huge, which substr cuts to
  // the rest of the text. Only the first occurrence of the prefix is used.
  return text.substr(from, text.find('\n', from) - from);
}

bool SamePixels(const fs::path& a, const fs::path& b) {
  Framebuffer fa, fb;
  if (!fa.LoadPng(a.string()) || !fb.LoadPng(b.string())) return false;
  // Sizes must be compared before the pixels: the comparison below takes its length from the first
  // image alone and would read past the end of a smaller second one.
  if (fa.width() != fb.width() || fa.height() != fb.height()) return false;
  return std::equal(fa.data(), fa.data() + size_t(fa.width()) * fa.height(), fb.data());
}

// Drawing reads the game and never steers it: a replayed run ends in the
// same state whether it draws every frame, none, or only those it writes
// out, and a frame written on demand is the frame a fully drawing run shows.
TEST_F(HeadlessRunTest, DrawingEveryFrameNoneOrOnlyTheAskedOnesLeavesTheSameRun) {
  // Seed, start time and input script are all fixed, so the three runs differ only in what they
  // draw. Any difference in their state hashes then comes from the drawing.
  const std::vector<std::string> run = {"--headless", "--no-save", "--seed", "42", "--start-time", "2026-01-01T00:00:00Z",
                                        "--frames", "900", "--input-script",
                                        std::string(QM_SAMPLES_DIR) + "/first_battle_win.txt", "--print-state-hash"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = run;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  const fs::path all = dir / "all.png", asked = dir / "asked.png";
  // The frames named by --screenshot-at go to all-480.png and all-820.png, and the last frame to
  // all.png itself.
  ASSERT_EQ(RunGame(with({"--draw-every-frame", "--screenshot", all.string(), "--screenshot-at", "480,820"}),
                    (dir / "all.txt").string()), 0);
  ASSERT_EQ(RunGame(with({}), (dir / "none.txt").string()), 0);
  ASSERT_EQ(RunGame(with({"--screenshot", asked.string(), "--screenshot-at", "480,820"}), (dir / "asked.txt").string()), 0);

  const std::string allLog = ReadText(dir / "all.txt"), noneLog = ReadText(dir / "none.txt"),
                    askedLog = ReadText(dir / "asked.txt");
  const std::string hash = LineAfter(allLog, "State hash: ");
  ASSERT_FALSE(hash.empty()) << allLog;
  EXPECT_EQ(LineAfter(noneLog, "State hash: "), hash);
  EXPECT_EQ(LineAfter(askedLog, "State hash: "), hash);
  EXPECT_NE(LineAfter(allLog, "frames (").find("drew 900"), std::string::npos) << allLog;
  EXPECT_NE(LineAfter(noneLog, "frames (").find("drew 0"), std::string::npos) << noneLog;
  // Three frames drawn: 480, 820 and the one at the end of the run.
  EXPECT_NE(LineAfter(askedLog, "frames (").find("drew 3"), std::string::npos) << askedLog;

  for (const char* frame : {"-480.png", "-820.png", ".png"}) {
    const fs::path a = dir / ("all" + std::string(frame)), b = dir / ("asked" + std::string(frame));
    ASSERT_TRUE(fs::exists(a) && fs::exists(b)) << frame;
    EXPECT_TRUE(SamePixels(a, b)) << frame;
  }
  // SamePixels also answers false for an image it cannot load, but the loop above has already
  // compared both files, so an unreadable one would have been reported there.
  EXPECT_FALSE(SamePixels(dir / "asked-480.png", dir / "asked-820.png")) << "the run moved on between the two";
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
  EXPECT_FALSE(o->drawEveryFrame);
  auto shots = ParseCommandLine({"--screenshot", "out/shot.png", "--screenshot-at", "120,600", "--draw-every-frame"}, error);
  ASSERT_TRUE(shots) << error;
  EXPECT_EQ(shots->screenshotFrames, (std::vector<int>{120, 600}));
  EXPECT_TRUE(shots->drawEveryFrame);
  // The frame number goes in front of the extension. In the next case the only dot belongs to the
  // folder name, so there is no extension and the number goes at the end.
  EXPECT_EQ(ScreenshotPathAt("out/shot.png", 120), "out/shot-120.png");
  EXPECT_EQ(ScreenshotPathAt("out.d/shot", 7), "out.d/shot-7");
  EXPECT_FALSE(ParseCommandLine({"--screenshot-at", "120"}, error)) << "a frame list needs a file to name";
  EXPECT_NE(error.find("--screenshot FILE"), std::string::npos) << error;
  // An empty entry between two commas refuses the whole list; it is not skipped.
  EXPECT_FALSE(ParseCommandLine({"--screenshot", "a.png", "--screenshot-at", "1,,2"}, error));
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
  // Cuts the help down to the one line about --platform, so a platform named elsewhere in the text
  // cannot satisfy the check. If that line is the last, substr stops at the end of the text.
  const std::string line = help.substr(start, help.find('\n', start) - start);
  for (const char* platform : {"android", "desktop"}) {
    std::string error;
    EXPECT_TRUE(ParseCommandLine({"--platform", platform}, error)) << error;
    EXPECT_NE(line.find(platform), std::string::npos) << line;
  }
}

TEST(CommandLineTest, StartTimesAndStateHashFrames) {
  struct Case {
    const char* text;
    bool ok;
    int64_t seconds;
    // Minutes east of UTC, with the sign covering hours and minutes alike: -04:30 is -(4 * 60 +
    // 30) = -270. The seconds are already in UTC, so 19:30 at -04:30 is midnight UTC, the same
    // instant as the first row.
    int offsetMinutes;
  } cases[] = {
      {"2026-01-01T00:00:00Z", true, 1767225600, 0},
      {"1767225600", true, 1767225600, 0},
      {"0", true, 0, 0},
      {"2026-01-01T09:00:00+09:00", true, 1767225600, 540},
      {"2025-12-31T19:30:00-04:30", true, 1767225600, -270},
      {"2024-02-29T12:00:00Z", true, 1709208000, 0},
      {"2026-02-29T00:00:00Z", false, 0, 0},  // no such day
      {"2026-01-01T24:00:00Z", false, 0, 0},
      {"2026-01-01 00:00:00Z", false, 0, 0},
      {"2026-01-01T00:00:00", false, 0, 0},  // no zone
      {"2026-1-01T00:00:00Z", false, 0, 0},
      {"2026-01-01T00:00:00+9:00", false, 0, 0},
      {"yesterday", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = ParseCommandLine({"--start-time", c.text}, error);
    // Has to be fatal: the lines below dereference the result, which is empty if a time expected
    // to parse was refused.
    ASSERT_EQ(bool(o), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("--start-time"), std::string::npos) << c.text;
      continue;
    }
    ASSERT_TRUE(o->startTime) << c.text;
    EXPECT_EQ(*o->startTime, c.seconds) << c.text;
    EXPECT_EQ(o->startOffsetMinutes, c.offsetMinutes) << c.text;
  }
  std::string error;
  auto plain = ParseCommandLine({}, error);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->startTime) << "the real time by default";
  EXPECT_FALSE(plain->printStateHash);
  auto hashes = ParseCommandLine({"--print-state-hash", "--state-hash-at", "1,300,600"}, error);
  ASSERT_TRUE(hashes) << error;
  EXPECT_TRUE(hashes->printStateHash);
  EXPECT_EQ(hashes->stateHashFrames, (std::vector<int>{1, 300, 600}));
  // In turn: an empty value, an empty entry in the middle, a word, a negative frame and a trailing
  // comma.
  for (const char* bad : {"", "1,,2", "ten", "3,-1", "4,"}) {
    EXPECT_FALSE(ParseCommandLine({"--state-hash-at", bad}, error)) << bad;
  }
}

TEST(CommandLineTest, ASeedMustBeAWholeNumber) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // empty: accepted
  } cases[] = {
      {{"--seed", "42"}, ""},
      {{"--seed", "18446744073709551615"}, ""},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "forty"}, "--seed expects a number, got 'forty'"},
      {{"--seed", "-1"}, "--seed expects a number, got '-1'"},
      {{"--seed", "4.5"}, "--seed expects a number, got '4.5'"},
      {{"--seed", ""}, "--seed expects a number, got ''"},
      {{"--seed", "18446744073709551616"}, "--seed expects a number"},
  };
  // The accepted limit is 18446744073709551615, the largest 64-bit unsigned value. One more must
  // be refused, not wrapped round to 0.
  for (const Case& c : cases) {
    std::string error;
    auto o = ParseCommandLine(c.args, error);
    // Tests the first character of the message, so an empty string marks a row that must parse.
    // Other messages are matched as part of the error, which lets the last row leave out the
    // rejected value.
    if (*c.message == 0) {
      EXPECT_TRUE(o) << c.args.back() << ": " << error;
    } else {
      EXPECT_FALSE(o) << c.args.back();
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
  }
}

TEST_F(HeadlessRunTest, BadSeedsStopTheRunBeforeItStarts) {
  EXPECT_EQ(RunGame({"--headless", "--frames", "1", "--no-save", "--seed"}), 2);
  EXPECT_EQ(RunGame({"--headless", "--frames", "1", "--no-save", "--seed", "lucky"}), 2);
}

TEST_F(HeadlessRunTest, AMissingDataFolderIsMadeAndAnUnusableOneStopsTheStart) {
  // Several levels that do not exist yet: made, and the run's saves land there.
  fs::path fresh = dir / "not" / "yet" / "there";
  // (With a script of its own, so the run keeps what it saves.)
  fs::path script = dir / "no-taps.txt";
  // The temporary stream is destroyed at the end of this statement, which writes and closes the
  // file before the game opens it.
  std::ofstream(script) << "# no input\n";
  ASSERT_EQ(RunGame({"--headless", "--frames", "400", "--data-dir", fresh.string(), "--input-script", script.string()}), 0);
  EXPECT_TRUE(fs::is_directory(fresh));
  EXPECT_TRUE(fs::exists(fresh / "key_user.bin")) << "the profile was written";
  EXPECT_FALSE(fs::exists(fresh / ".write-check")) << "the write check leaves nothing behind";
  EXPECT_FALSE(fs::is_empty(dir / "cache" / "quillmarch")) << "the painted sprites were kept for the next start";

  // Under a plain file, or naming one: cannot be made; the start stops.
  fs::path file = dir / "a-file";
  std::ofstream(file) << "x";
  EXPECT_EQ(RunGame({"--headless", "--frames", "5", "--data-dir", (file / "data").string()}), 1);
  EXPECT_EQ(RunGame({"--headless", "--frames", "5", "--data-dir", file.string()}), 1);

  // Both runs above end with status 1, so PrepareDataDir is called directly to tell the two causes
  // apart by their messages.
  std::string error;
  EXPECT_FALSE(PrepareDataDir((file / "data").string(), error));
  EXPECT_NE(error.find("cannot be created"), std::string::npos) << error;
  EXPECT_FALSE(PrepareDataDir(file.string(), error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

// A data folder that can be read but takes no writes: the game plays on
// without saving and says so once. Root writes anywhere a permission allows,
// so as root the folder is one of the process table's, which takes no files.
TEST_F(HeadlessRunTest, AReadOnlyDataFolderPlaysTheFirstBattleAndSavesNothing) {
  fs::path locked = dir / "locked";
  if (::geteuid() == 0) {
    locked = "/proc/self";
  } else {
    fs::create_directories(locked);
    // Replaces all the permissions. The owner can still list and enter the folder but cannot
    // create anything in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  }
  std::string error;
  // Starts as true so that the false checked below must have been set by the call.
  bool writable = true;
  // Without the third argument a folder that takes no writes counts as a failure. With it, the
  // call succeeds and reports the lack of write access through the flag.
  EXPECT_FALSE(PrepareDataDir(locked.string(), error)) << "unusable for a caller that must write";
  EXPECT_TRUE(PrepareDataDir(locked.string(), error, &writable));
  EXPECT_FALSE(writable);
  EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;

  const std::vector<std::string> before = Listing(locked);
  const std::string output = (dir / "run.txt").string();
  const std::string script = std::string(QM_TEST_CONTENT_DIR) + "/../tools/samples/first_battle_win.txt";
  EXPECT_EQ(RunGame({"--headless", "--seed", "42", "--start-time", "2026-01-01T00:00:00Z", "--frames", "2400",
                         "--input-script", script, "--data-dir", locked.string()},
                        output),
            0);
  const std::string text = ReadText(output);
  EXPECT_EQ(Count(text, "Battle result: Arena Clear"), 1u) << text;
  // Shown once (the log repeats it beside, as it does every notice).
  EXPECT_EQ(Count(text, "\nProfile notice: Your progress cannot be saved"), 1u) << text;
  EXPECT_EQ(Listing(locked), before) << "nothing written";
  // Gives the owner full access back, which TearDown would need in order to delete anything inside
  // the folder.
  if (::geteuid() != 0) fs::permissions(locked, fs::perms::owner_all);
}

// A content folder that is missing or holds rows the game cannot use stops
// the start with status 3, naming what is wrong, before the profile is read.
TEST_F(HeadlessRunTest, UnusableContentStopsTheStartNamingWhatIsWrong) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  // A profile the stopped starts must leave exactly as it is.
  const std::string profileBytes = "profile bytes the start never reads";
  std::ofstream(data / "key_user.bin", std::ios::binary) << profileBytes;
  struct Case {
    const char* name;
    // The first occurrence of `from` is replaced by `to`. It must match the asset's text exactly,
    // spacing included; the leading line break and the brace in the Stat row's case pick out the
    // row itself and not a reference to it.
    std::string from, to;  // in the table asset; empty: no content folder at all
    std::string named;
  };
  const Case cases[] = {
      {"a missing content folder", "", "", "content folder " + (dir / "nowhere").string() + " does not exist"},
      {"Stat_1010001 missing", "\n  \"Stat_1010001\": {", "\n  \"Stat_Removed\": {",
       "Card_10001.stat_key: Stat_1010001 is no Stat row"},
      {"a dangling stat_key", "\"stat_key\": \"Stat_1010001\"", "\"stat_key\": \"Stat_0\"",
       "Card_10001.stat_key: Stat_0 is no Stat row"},
      {"a cost of -1000", "\"Card_10001\": {\"_tblSchema\": \"Card\", \"is_default_deck\": true, \"cost\": 2,",
       "\"Card_10001\": {\"_tblSchema\": \"Card\", \"is_default_deck\": true, \"cost\": -1000,",
       "Card_10001.cost: -1000 is below 0"},
  };
  // Read once and copied afresh for each case, so one case's damage never carries over into the
  // next.
  const std::string asset = ReadText(fs::path(QM_TEST_CONTENT_DIR) / "tbl_data" / "tbl_data.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path content = dir / "nowhere";
    if (!c.from.empty()) {
      content = dir / "content";
      // The previous case's copy must go first, because a plain fs::copy reports an error when a
      // target file already exists.
      fs::remove_all(content);
      fs::copy(QM_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
      std::string broken = asset;
      const size_t at = broken.find(c.from);
      // If the asset is reworded and the text no longer occurs, the test stops here and does not
      // go on to run the game on undamaged content.
      ASSERT_NE(at, std::string::npos) << c.from;
      broken.replace(at, c.from.size(), c.to);
      std::ofstream(content / "tbl_data" / "tbl_data.json", std::ios::binary) << broken;
    }
    const std::string output = (dir / "run.txt").string();
    EXPECT_EQ(RunGame({"--headless", "--frames", "600", "--content-dir", content.string(), "--data-dir", data.string()},
                          output),
              3);
    const std::string text = ReadText(output);
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    EXPECT_EQ(ReadText(data / "key_user.bin"), profileBytes);
    // The trailing dot lets the profile itself pass and catches files named after it with a
    // further ending.
    for (const std::string& name : Listing(data)) {
      EXPECT_FALSE(name.starts_with("key_user.bin.")) << name << ": nothing kept aside, nothing saved";
    }
  }
}

}  // namespace
}  // namespace qm
