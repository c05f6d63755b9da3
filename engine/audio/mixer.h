// Mixes the voices the audio system publishes into device samples. The main
// thread publishes what should sound once per frame; the device's thread
// renders blocks from it, keeping each voice's position running smoothly
// between publications. Used by the audio system and the device outputs.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qm {

// One sound to mix: a source's clip or one of its one-shots.
struct MixVoice {
  uint64_t id = 0;       // stable while the same playback goes on; a new id restarts
  ClipPtr clip;
  double position = 0;   // clip frames; read only when the id is new
  double pitch = 1;      // playback rate
  float gain = 1;        // volume with mute and fades applied
  bool loop = false;
};

class Mixer {
 public:
  Mixer();

  // Main thread: what sounds from now on. Voices missing from the list fade
  // out over a few milliseconds instead of clicking off.
  void Publish(std::vector<MixVoice> voices, bool paused, float masterGain);
  // Forgets every running voice (the device was reopened): positions are taken
  // from the next publication.
  void Restart();
  // At most this many voices are heard, the loudest first; the rest keep time silently.
  void SetMaxAudible(int voices);

  // Device thread: writes `frames` frames of interleaved float samples for
  // `channels` (1 or 2) at `sampleRate`, replacing what `out` held.
  void Render(float* out, int frames, int channels, int sampleRate);

  // Frames rendered since construction (tests check a device pulls sound).
  uint64_t renderedFrames() const { return rendered_.load(); }
  // Voices currently mixed: device thread state, for tests on the null output.
  size_t activeVoiceCount() const { return active_.size(); }

 private:
  struct Running {
    MixVoice voice;
    float currentGain = 0;
    bool dying = false;
    bool ended = false;
  };
  void AdoptPending();
  void RenderVoice(Running& r, float* out, int frames, int channels, int sampleRate, bool audible);

  std::mutex mutex_;  // guards the pending fields
  std::vector<MixVoice> pending_;
  bool pendingPaused_ = false;
  float pendingMaster_ = 1;
  bool hasPending_ = false;
  bool restart_ = false;
  int maxAudible_ = 32;

  // Device thread only.
  std::vector<Running> active_;
  std::vector<size_t> order_;
  std::vector<uint64_t> ended_, endedKept_;  // ids that ran out here
  bool paused_ = false;
  float master_ = 1;
  float currentMaster_ = 1;
  std::atomic<uint64_t> rendered_{0};
};

}  // namespace qm
