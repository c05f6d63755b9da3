// No device at all: input comes from scripts queued on the engine's input,
// frames stay in the framebuffer for screenshots.
#include "engine/backend/platform_backend.h"

namespace qm {
namespace {

class HeadlessBackend : public PlatformBackend {
 public:
  bool PumpEvents(Engine&) override { return true; }
  void Present(const Framebuffer&) override {}
  bool isHeadless() const override { return true; }
};

}  // namespace

std::unique_ptr<PlatformBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace qm
