// Where frames go and input comes from: a window for players, nothing for
// headless runs. The application loop drives one of them.
#pragma once

#include <memory>
#include <string>

namespace qm {

class Engine;
class Framebuffer;

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  // Feeds pending device events into the engine's input; false once the player
  // closed the window.
  virtual bool PumpEvents(Engine& engine) = 0;
  // Shows a finished frame.
  virtual void Present(const Framebuffer& frame) = 0;
  virtual bool isHeadless() const = 0;
};

// Null when no window can be opened (no display); `error` says why.
std::unique_ptr<PlatformBackend> MakeWindowBackend(int width, int height, const std::string& title, std::string& error);
std::unique_ptr<PlatformBackend> MakeHeadlessBackend();

// Whether a display is reachable (X11 or Wayland), without opening a window.
bool DisplayAvailable();

}  // namespace qm
