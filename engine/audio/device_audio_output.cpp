// The sound device: SDL_mixer opens it in 32-bit float and hands every block
// to our mixer through its music hook (the mixer does pitch, loops and fades
// that SDL_mixer's own channels cannot).
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"

namespace qm {
namespace {

class DeviceAudioOutput : public AudioOutput {
 public:
  ~DeviceAudioOutput() override { Close(); }

  bool Open(const AudioConfiguration& config, Mixer& mixer, std::string& error) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("audio subsystem: ") + SDL_GetError();
      return false;
    }
    // No format changes allowed: SDL converts for the hardware, so the hook
    // always receives the floats our mixer writes.
    if (Mix_OpenAudioDevice(config.sampleRate, AUDIO_F32SYS, config.speakerChannels, config.bufferFrames, nullptr, 0) !=
        0) {
      error = std::string("open device: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    mixer_ = &mixer;
    channels_ = config.speakerChannels;
    sampleRate_ = config.sampleRate;
    Mix_HookMusic(&DeviceAudioOutput::Fill, this);
    open_ = true;
    return true;
  }

  void Close() override {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);  // waits for a running callback to finish
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer_ = nullptr;
    open_ = false;
  }

  std::string_view name() const override { return "device"; }

 private:
  static void SDLCALL Fill(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<DeviceAudioOutput*>(self);
    int frames = bytes / int(sizeof(float) * size_t(out->channels_));
    out->mixer_->Render(reinterpret_cast<float*>(stream), frames, out->channels_, out->sampleRate_);
  }

  Mixer* mixer_ = nullptr;
  int channels_ = 2;
  int sampleRate_ = 48000;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeDeviceAudioOutput() { return std::make_unique<DeviceAudioOutput>(); }

}  // namespace qm
