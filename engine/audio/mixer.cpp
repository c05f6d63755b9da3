/*
 * Turns the newest published voice list into blocks of samples. Publish only stores the list under
 * the lock; Render collects it at the start of a block, matches it by id with the voices already
 * running, adds each voice into a zeroed buffer and applies the master gain last. Running voices
 * keep their own position, so a late publication does not make them jump. Gains ramp across a
 * block, so a voice dropped from the list gets one more block to reach silence before it is
 * removed.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm {

Mixer::Mixer() {
  // Room for a busy frame, so the device thread seldom allocates.
  active_.reserve(64);
  order_.reserve(64);
  ended_.reserve(64);
  endedKept_.reserve(64);
}

void Mixer::Publish(std::vector<MixVoice> voices, bool paused, float masterGain) {
  std::lock_guard lock(mutex_);
  // Replaces a list the renderer has not collected yet, so only the newest one counts.
  pending_ = std::move(voices);
  pendingPaused_ = paused;
  pendingMaster_ = masterGain;
  hasPending_ = true;
}

void Mixer::Restart() {
  std::lock_guard lock(mutex_);
  restart_ = true;
}

void Mixer::SetMaxAudible(int voices) {
  std::lock_guard lock(mutex_);
  maxAudible_ = std::max(voices, 1);
}

void Mixer::AdoptPending() {
  std::vector<MixVoice> incoming;
  {
    std::lock_guard lock(mutex_);
    // Handled before the pending check, so old voices go even when no new list has arrived.
    if (restart_) {
      active_.clear();
      ended_.clear();
      restart_ = false;
    }
    if (!hasPending_) return;
    // Taking the list out lets the matching below run without the lock, so Publish does not wait
    // for it.
    incoming.swap(pending_);
    paused_ = pendingPaused_;
    master_ = pendingMaster_;
    hasPending_ = false;
  }
  // Every voice counts as dropped until the new list names it again, which also rescues one listed
  // again in mid-fade.
  for (Running& r : active_) r.dying = true;
  // A clip that ran out here may still be listed for a frame by the main
  // thread, whose clock lags; it must not start over.
  endedKept_.clear();
  for (MixVoice& v : incoming) {
    if (std::find(ended_.begin(), ended_.end(), v.id) != ended_.end()) {
      endedKept_.push_back(v.id);
      continue;
    }
    auto it = std::find_if(active_.begin(), active_.end(), [&](const Running& r) { return r.voice.id == v.id; });
    if (it != active_.end()) {
      // Same playback: keep the running position, take the new settings.
      it->voice.pitch = v.pitch;
      it->voice.gain = v.gain;
      it->voice.loop = v.loop;
      it->dying = false;
    } else {
      Running r;
      r.voice = std::move(v);
      r.currentGain = r.voice.gain;  // clips start at silence by their own envelope
      active_.push_back(std::move(r));
    }
  }
  // Keeps just the ids that are still listed, so the record cannot grow without end.
  ended_.swap(endedKept_);
}

void Mixer::RenderVoice(Running& r, float* out, int frames, int channels, int sampleRate, bool audible) {
  const AudioClip* clip = r.voice.clip.get();
  if (!clip || clip->frames() == 0) {
    r.ended = true;
    return;
  }
  const int64_t length = clip->frames();
  const int clipChannels = clip->channels;
  const float* data = clip->samples.data();
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 48000 Hz output moves 0.459375
  // each time.
  const double step = r.voice.pitch * double(clip->sampleRate) / double(sampleRate);
  const float target = r.dying ? 0.0f : r.voice.gain;
  float gain = r.currentGain;
  const float gainStep = (target - gain) / float(frames);
  double pos = r.voice.position;
  audible = audible && !clip->placeholder && (gain > 0 || target > 0);

  for (int i = 0; i < frames; ++i) {
    if (audible) {
      int64_t index = int64_t(pos);
      float frac = float(pos - double(index));
      int64_t next = index + 1;
      // The last frame blends into the first when looping and into itself otherwise: in a
      // 100-frame clip, position 99.25 reads frames 99 and 0, or 99 twice.
      if (next >= length) next = r.voice.loop ? 0 : index;
      const float* a = data + index * clipChannels;
      const float* b = data + next * clipChannels;
      if (clipChannels == 1) {
        float s = (a[0] + (b[0] - a[0]) * frac) * gain;
        for (int c = 0; c < channels; ++c) out[i * channels + c] += s;
      } else if (channels == 1) {
        float l = a[0] + (b[0] - a[0]) * frac, rr = a[1] + (b[1] - a[1]) * frac;
        out[i] += 0.5f * (l + rr) * gain;
      } else {
        for (int c = 0; c < channels; ++c) {
          int src = std::min(c, clipChannels - 1);
          out[i * channels + c] += (a[src] + (b[src] - a[src]) * frac) * gain;
        }
      }
    }
    gain += gainStep;
    pos += step;
    if (pos >= double(length)) {
      if (!r.voice.loop) {
        r.ended = true;
        break;
      }
      // Keeps the fraction, so 100.25 in a 100-frame clip becomes 0.25, and copes with a step
      // longer than the clip.
      pos = std::fmod(pos, double(length));
    }
  }
  r.voice.position = pos;
  r.currentGain = target;
}

void Mixer::Render(float* out, int frames, int channels, int sampleRate) {
  if (frames <= 0 || channels <= 0) return;
  AdoptPending();
  std::memset(out, 0, sizeof(float) * size_t(frames) * size_t(channels));
  rendered_ += uint64_t(frames);
  if (paused_) return;  // positions hold while the listener is paused

  int maxAudible;
  {
    std::lock_guard lock(mutex_);
    maxAudible = maxAudible_;
  }
  order_.clear();
  for (size_t i = 0; i < active_.size(); ++i) order_.push_back(i);
  // Sorting is needed only above the limit; being stable, it keeps voices of equal gain from
  // trading places between blocks.
  if (int(order_.size()) > maxAudible) {
    std::stable_sort(order_.begin(), order_.end(),
                     [&](size_t a, size_t b) { return active_[a].voice.gain > active_[b].voice.gain; });
  }
  for (size_t n = 0; n < order_.size(); ++n)
    RenderVoice(active_[order_[n]], out, frames, channels, sampleRate, int(n) < maxAudible);

  float master = currentMaster_;
  const float masterStep = (master_ - master) / float(frames);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      float& s = out[i * channels + c];
      // Clamped after the master gain, so a sum of 1.6 at master 0.5 comes out as 0.8,
      // undistorted.
      s = std::clamp(s * master, -1.0f, 1.0f);
    }
    master += masterStep;
  }
  currentMaster_ = master_;

  // The ids must be noted before the voices are erased, or AdoptPending could start them again.
  for (const Running& r : active_)
    if (r.ended) ended_.push_back(r.voice.id);
  std::erase_if(active_, [](const Running& r) { return r.ended || (r.dying && r.currentGain <= 0); });
}

}  // namespace qm
