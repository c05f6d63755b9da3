/*
 * Tracks playback as plain numbers: a position, a delay and a fade for the main clip, plus a list
 * of one-shots with their own positions. The play and stop calls only change this state. Advance
 * moves it forward by elapsed time, and Collect turns it into voices for the mixer. Awake must run
 * first, since playing needs the audio system it finds.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace qm {
namespace {

// Sums of frame times drift by a few ulps; a clip that has run its length
// within this margin has ended.
constexpr double kTimeSlack = 1e-9;

}  // namespace

AudioSource::~AudioSource() {
  // `system_` is still null if the source never woke, and then there is nothing to unregister.
  if (system_) system_->Unregister(this);
}

void AudioSource::Awake() {
  system_ = &Engine::Get().Service<AudioSystem>();
  system_->Register(this);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(ClipPtr clip) {
  if (clip == clip_) return;
  playing_ = false;
  delay_ = 0;
  time_ = 0;
  clip_ = std::move(clip);
}

// std::clamp would let NaN through, so non-finite input is replaced first: volume falls to
// silence, pitch to normal speed.
void AudioSource::SetVolume(float volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

void AudioSource::SetPitch(float pitch) { pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f; }

void AudioSource::StartClip() {
  time_ = 0;
  playing_ = true;
  fade_ = 1;
  fadeRate_ = 0;
  // A fresh id for each start lets a restarted clip be told apart from the voice it replaces.
  voiceId_ = system_ ? system_->NextVoiceId() : 0;
}

void AudioSource::Play() {
  if (!clip_ || !system_) return;
  if (!isActiveAndEnabled()) {
    Log::WarnOnce("audio:disabled-play", "AudioSource on '" + gameObject().name() + "' is disabled and cannot play");
    return;
  }
  StartClip();
  delay_ = 0;
}

void AudioSource::PlayDelayed(double seconds) {
  Play();
  // Set after Play, which clears any delay.
  if (playing_ && std::isfinite(seconds) && seconds > 0) delay_ = seconds;
}

void AudioSource::PlayOneShot(const ClipPtr& clip, float volumeScale) {
  if (!clip || !system_ || !isActiveAndEnabled()) return;
  if (system_->voiceCount() >= size_t(system_->configuration().virtualVoices)) {
    Log::WarnOnce("audio:voices", "audio: too many sounds at once; one-shots are dropped");
    return;
  }
  float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  oneShots_.push_back({system_->NextVoiceId(), clip, scale, 0.0});
}

void AudioSource::Stop() {
  playing_ = false;
  delay_ = 0;
  time_ = 0;
  fade_ = 1;
  fadeRate_ = 0;
  oneShots_.clear();
}

void AudioSource::FadeIn(double seconds) {
  Play();
  // Written as a negation so that NaN also skips the fade.
  if (!playing_ || !(seconds > 0)) return;
  fade_ = 0;
  fadeRate_ = 1 / seconds;
}

void AudioSource::FadeOut(double seconds) {
  if (!isPlaying()) return;
  if (!(seconds > 0)) {
    Stop();
    return;
  }
  // The rate starts from the current fade, so interrupting a fade-in causes no jump: 0.5 over 2
  // seconds gives -0.25 per second. From 0 the rate would be 0, which means no fade, so the source
  // stops at once.
  fadeRate_ = -std::max(fade_, 0.0f) / seconds;
  if (fadeRate_ == 0) Stop();
}

void AudioSource::Advance(double seconds) {
  if (!isPlaying() || seconds <= 0) return;
  if (fadeRate_ != 0) {
    fade_ = float(std::clamp(fade_ + fadeRate_ * seconds, 0.0, 1.0));
    if (fadeRate_ < 0 && fade_ <= 0) {
      Stop();
      return;
    }
    if (fadeRate_ > 0 && fade_ >= 1) fadeRate_ = 0;
  }

  if (playing_) {
    double run = seconds;
    if (delay_ > 0) {
      delay_ -= run;
      // Time left over after the delay goes to the clip: a delay of 0.1 in a 0.25 second step
      // starts it 0.15 seconds in.
      run = delay_ > kTimeSlack ? 0 : std::max(-delay_, 0.0);
      if (delay_ <= kTimeSlack) delay_ = 0;
    }
    if (run > 0 && delay_ == 0) {
      const double length = clipLength();
      time_ += run * pitch_;
      if (time_ >= length - kTimeSlack) {
        if (loop_ && length > 0) {
          // Keeps the overshoot so loops stay in time: 2.3 in a 2 second clip becomes 0.3. A
          // remainder within the slack of the end counts as 0.
          time_ = std::fmod(time_, length);
          if (time_ >= length - kTimeSlack) time_ = 0;
        } else {
          playing_ = false;
          time_ = 0;
        }
      }
    }
  }

  for (OneShot& shot : oneShots_) shot.time += seconds * pitch_;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length() - kTimeSlack; });
  // Once nothing plays, a leftover fade is reset so it cannot quieten the next one-shot.
  if (!isPlaying()) fadeRate_ = 0, fade_ = 1;
}

void AudioSource::Collect(std::vector<MixVoice>& out) const {
  // Muted voices are still collected, with zero gain. The fade applies to one-shots as well.
  const float gain = mute_ ? 0.0f : volume_ * fade_;
  if (playing_ && delay_ == 0 && clip_) {
    // Positions are passed in frames, fractions included: 0.5 seconds at 22050 is 11025.
    out.push_back({voiceId_, clip_, time_ * clip_->sampleRate, pitch_, gain, loop_});
  }
  for (const OneShot& shot : oneShots_) {
    out.push_back({shot.id, shot.clip, shot.time * shot.clip->sampleRate, pitch_, gain * shot.volumeScale, false});
  }
}

}  // namespace qm
