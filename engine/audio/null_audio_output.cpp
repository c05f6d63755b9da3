/*
 * Stands in for a sound device: opening succeeds without touching the mixer, so nothing is
 * rendered and closing releases nothing.
 */
#include "engine/audio/audio_output.h"

namespace qm {
namespace {

class NullAudioOutput : public AudioOutput {
 public:
  bool Open(const AudioConfiguration&, Mixer&, std::string&) override { return true; }
  void Close() override {}
  std::string_view name() const override { return "null"; }
};

}  // namespace

std::unique_ptr<AudioOutput> MakeNullAudioOutput() { return std::make_unique<NullAudioOutput>(); }

}  // namespace qm
