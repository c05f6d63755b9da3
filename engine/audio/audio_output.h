// Where mixed sound goes: the sound device (through SDL_mixer) or nowhere.
// The audio system owns one output and reopens it when the device changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qm {

class Mixer;

// How the device is opened; kept by the audio system and reused on reset.
struct AudioConfiguration {
  int sampleRate = 48000;    // frames per second
  int bufferFrames = 1024;   // device block size in frames
  int speakerChannels = 2;   // 1 mono, 2 stereo
  int realVoices = 32;       // voices heard at once (the loudest)
  int virtualVoices = 512;   // voices tracked at once; more one-shots are dropped
  bool operator==(const AudioConfiguration&) const = default;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts pulling sound from `mixer` with `config`. False, with `error` saying
  // why, when the device cannot be opened.
  virtual bool Open(const AudioConfiguration& config, Mixer& mixer, std::string& error) = 0;
  // Stops pulling; the mixer may be destroyed afterwards. Safe when not open.
  virtual void Close() = 0;
  // "null" or "device", for logs and tests.
  virtual std::string_view name() const = 0;
};

// Plays nothing and always opens: tests, headless runs, and the fallback when
// the device fails. Playback state is still tracked by the audio system.
std::unique_ptr<AudioOutput> MakeNullAudioOutput();
// The sound device through SDL_mixer (SDL_AUDIODRIVER picks the driver).
std::unique_ptr<AudioOutput> MakeDeviceAudioOutput();

}  // namespace qm
