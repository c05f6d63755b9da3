// The main loop shared by the game binary and end-to-end tests: picks the
// window or headless backend, makes the Engine, lets the game set itself up,
// then steps frames until the player quits or the frame budget is spent.
#pragma once

#include <functional>

#include "engine/backend/command_line.h"

namespace qm {

class Engine;
class Framebuffer;

struct Application {
  // Runs once, after the engine and its input exist and before the first frame.
  std::function<void(Engine&)> setup;
  // The finished frame to show and screenshot; null shows nothing.
  std::function<const Framebuffer*(Engine&)> frame;
  // Runs once after the last frame, before the engine goes (headless summaries).
  std::function<void(Engine&)> finish;
};

// Returns the process exit code: 0 on a clean run, 1 when the data folder
// cannot be used or the setup, the input script or the screenshot failed.
int RunApplication(const RunOptions& options, const Application& app);

}  // namespace qm
