// The game binary's command line, shared by the window and headless runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

struct RunOptions {
  bool headless = false;     // forced by --headless, or chosen when no display exists
  int frames = -1;           // stop after this many frames; -1: run until quit (headless: the default below)
  uint64_t seed = 0;         // 0: from the clock
  int screenWidth = 540;
  int screenHeight = 960;
  std::string screenshot;    // PNG written after the last frame
  // --screenshot-at N,M: also after these frames, each to the screenshot's
  // name with "-N" before its extension (ScreenshotPathAt).
  std::vector<int> screenshotFrames;
  // --draw-every-frame: a headless run draws every frame as a window does,
  // instead of only the frames it writes out.
  bool drawEveryFrame = false;
  std::string dataDir;       // persistent data; empty: the XDG data home
  std::string contentDir;    // empty: the build's content folder
  std::string cacheDir;      // painted sprites kept between runs; empty: the XDG cache home
  std::string inputScript;   // headless input script file
  std::string platform;      // "android" runs the phone branches; empty: desktop
  bool memoryOnly = false;   // --no-save: nothing is written to disk but an explicit --cache-dir
  // --fixed-frames: a window run steps fixed 1/60 s frames and moves the
  // device clock with them, as a headless run does, so both replay alike.
  bool fixedFrames = false;
  // The device clock's first instant, seconds since 1970-01-01 UTC, and the
  // local offset it was given with; empty: the real time and time zone.
  std::optional<int64_t> startTime;
  int startOffsetMinutes = 0;
  // Developer console lines (a test build's): --console "A; B" runs once the
  // first scene is ready, --console-script FILE at the frames it names.
  std::string consoleLines;
  std::string consoleScript;
  bool printStateHash = false;       // print the state hash at exit
  std::vector<int> stateHashFrames;  // and after each of these frames
};

inline constexpr int kDefaultHeadlessFrames = 600;

// Parses argv. Returns the options, or nullopt with `error` naming the bad argument.
std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string CommandLineHelp();

// "2026-01-01T00:00:00Z", "2026-01-01T09:00:00+09:00" or whole seconds since
// 1970-01-01 UTC. False for anything else (a date that does not exist too).
bool ParseStartTime(const std::string& text, int64_t& seconds, int& offsetMinutes);

// "shot.png" at frame 120 is "shot-120.png"; a name without an extension gets "-120".
std::string ScreenshotPathAt(const std::string& screenshot, int frame);

// Makes the data folder when missing and checks that a file can be written
// in it; false with `error` saying why it cannot be used. With `writable`
// given, a folder that exists but takes no writes is usable for reading:
// true, *writable false and `error` saying why.
bool PrepareDataDir(const std::string& dir, std::string& error, bool* writable = nullptr);

// $XDG_DATA_HOME/quillmarch, else ~/.local/share/quillmarch (not created here).
std::string DefaultDataDir();

}  // namespace qm
