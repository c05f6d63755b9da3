/*
 * Connects the game's frame loop to the mixer. Each frame the early update moves the registered
 * sources on, and the render step gathers their voices into one list that replaces the mixer's
 * previous one. The output pulls samples from that mixer in its own time, so the two sides meet
 * only there. When the chosen output cannot open, a silent one takes its place until a reset tries
 * again. Sources are held by plain pointer and are not owned.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace qm {
namespace {

AudioConfiguration Sanitized(AudioConfiguration c) {
  c.sampleRate = std::clamp(c.sampleRate, 8000, 192000);
  c.bufferFrames = std::clamp(c.bufferFrames, 64, 16384);
  c.speakerChannels = std::clamp(c.speakerChannels, 1, 2);
  c.realVoices = std::max(c.realVoices, 1);
  // Comes after the line above so that it compares with the corrected value: 40 real and 32
  // virtual voices become 40 and 40.
  c.virtualVoices = std::max(c.virtualVoices, c.realVoices);
  return c;
}

}  // namespace

void AudioListener::SetVolume(float volume) {
  // Clamping would let NaN through, since every comparison with it is false, so anything not
  // finite becomes silence.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

AudioSystem::AudioSystem() : AudioSystem(MakeNullAudioOutput(), AudioConfiguration{}) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output, AudioConfiguration config)
    : config_(Sanitized(config)), output_(output ? std::move(output) : MakeNullAudioOutput()) {
  OpenOutput();
}

AudioSystem::~AudioSystem() {
  // Sources outliving the system (none should) must not call back into it.
  for (AudioSource* s : sources_) s->system_ = nullptr;
  // Stops the device callback while the mixer it renders from still exists.
  output_->Close();
  if (fallback_) fallback_->Close();
}

std::unique_ptr<AudioSystem> AudioSystem::WithDevice(AudioConfiguration config) {
  return std::make_unique<AudioSystem>(MakeDeviceAudioOutput(), config);
}

void AudioSystem::OpenOutput() {
  // The mixer is prepared before Open because a device may start pulling blocks as soon as it is
  // hooked up.
  mixer_.SetMaxAudible(config_.realVoices);
  mixer_.Restart();
  std::string error;
  if (output_->Open(config_, mixer_, error)) {
    usingFallback_ = false;
    return;
  }
  Log::Warning("audio: cannot open the " + std::string(output_->name()) + " output (" + error + "); playing silently");
  if (!fallback_) fallback_ = MakeNullAudioOutput();
  fallback_->Open(config_, mixer_, error);
  usingFallback_ = true;
}

bool AudioSystem::Reset(const AudioConfiguration& config) {
  output_->Close();
  if (fallback_) fallback_->Close();
  // Reset() passes config_ itself; Sanitized works on a copy, so assigning over the argument does
  // no harm.
  config_ = Sanitized(config);
  OpenOutput();
  Publish();  // the new device picks up where every source is now
  return !usingFallback_;
}

std::string_view AudioSystem::outputName() const { return usingFallback_ ? fallback_->name() : output_->name(); }

int AudioSystem::AddConfigurationListener(ConfigurationListener listener) {
  int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void AudioSystem::RemoveConfigurationListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void AudioSystem::NotifyConfigurationChanged(bool deviceChanged) {
  // A copy: a listener may add or remove listeners (or reset, which is fine).
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener(deviceChanged);
}

size_t AudioSystem::voiceCount() const {
  size_t count = 0;
  // A source playing its clip and two one-shots counts as 3.
  for (const AudioSource* s : sources_) count += (s->playing_ ? 1 : 0) + s->oneShots_.size();
  return count;
}

void AudioSystem::Register(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::OnEarlyUpdate(Engine& engine) {
  if (listener_.pause()) return;
  double seconds = engine.time().unscaledDeltaTime;
  for (AudioSource* s : sources_) s->Advance(seconds);
}

void AudioSystem::OnRender(Engine&) { Publish(); }

void AudioSystem::Publish() {
  std::vector<MixVoice> voices;
  voices.reserve(sources_.size() + 8);
  for (const AudioSource* s : sources_) s->Collect(voices);
  mixer_.Publish(std::move(voices), listener_.pause(), listener_.volume());
}

}  // namespace qm
