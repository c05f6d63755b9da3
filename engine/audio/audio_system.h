// The audio service: owns the sound catalogue, the listener, the mixer and the
// output, and advances every AudioSource each frame. The window backend makes
// it with the device output and reports device changes; tests and headless
// runs use the null output, where playback state behaves the same.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_catalogue.h"
#include "engine/core/engine.h"

namespace qm {

class AudioSource;

// What hears the sources: one per game. Pausing holds every source in place
// (delays and one-shots included); volume scales everything.
class AudioListener {
 public:
  void SetPause(bool pause) { pause_ = pause; }
  bool pause() const { return pause_; }
  // 0..1.
  void SetVolume(float volume);
  float volume() const { return volume_; }

 private:
  bool pause_ = false;
  float volume_ = 1;
};

class AudioSystem : public EngineSystem {
 public:
  // Silent: the null output.
  AudioSystem();
  // Opens `output` with `config`; when it fails, logs one line and plays
  // through the null output instead (reset tries `output` again).
  AudioSystem(std::unique_ptr<AudioOutput> output, AudioConfiguration config);
  ~AudioSystem() override;

  // The sound device with the default configuration (null on failure).
  static std::unique_ptr<AudioSystem> WithDevice(AudioConfiguration config = {});

  SoundCatalogue& catalogue() { return catalogue_; }
  // The clip of a catalogue key, or a silent placeholder logged once.
  ClipPtr Clip(std::string_view key) { return catalogue_.Get(key); }

  AudioListener& listener() { return listener_; }

  const AudioConfiguration& configuration() const { return config_; }
  // Reopens the output with `config` (the current one when omitted). Sources
  // keep what they play and where they are. False when the device failed and
  // the null output took over.
  bool Reset(const AudioConfiguration& config);
  bool Reset() { return Reset(config_); }
  // "device" or "null": what is playing the sound now.
  std::string_view outputName() const;

  // The platform reports a change of output device or its settings. Listeners
  // (the game's sound service) decide whether to reset; they run at once, in
  // the order added.
  using ConfigurationListener = std::function<void(bool deviceChanged)>;
  int AddConfigurationListener(ConfigurationListener listener);
  void RemoveConfigurationListener(int id);
  void NotifyConfigurationChanged(bool deviceChanged);

  // Voices playing across all sources (clips and one-shots).
  size_t voiceCount() const;
  Mixer& mixer() { return mixer_; }

  // Advances sources by the frame's real time (held while the listener is paused).
  void OnEarlyUpdate(Engine& engine) override;
  // Hands what sounds to the mixer after the frame's Play and Stop calls.
  void OnRender(Engine& engine) override;

 private:
  friend class AudioSource;
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  uint64_t NextVoiceId() { return ++lastVoiceId_; }
  void OpenOutput();
  void Publish();

  SoundCatalogue catalogue_;
  AudioListener listener_;
  AudioConfiguration config_;
  Mixer mixer_;
  std::unique_ptr<AudioOutput> output_;
  std::unique_ptr<AudioOutput> fallback_;
  bool usingFallback_ = false;
  std::vector<AudioSource*> sources_;
  std::vector<std::pair<int, ConfigurationListener>> listeners_;
  int nextListenerId_ = 1;
  uint64_t lastVoiceId_ = 0;
};

}  // namespace qm
