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
  std::string dataDir;       // persistent data; empty: the XDG data home
  std::string contentDir;    // empty: the build's content folder
  std::string inputScript;   // headless input script file
  std::string platform;      // "android" runs the phone branches; empty: desktop
  bool memoryOnly = false;   // --no-save: nothing is written to disk
};

inline constexpr int kDefaultHeadlessFrames = 600;

// Parses argv. Returns the options, or nullopt with `error` naming the bad argument.
std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string CommandLineHelp();

// $XDG_DATA_HOME/quillmarch, else ~/.local/share/quillmarch; created when missing.
std::string DefaultDataDir();

}  // namespace qm
