// A component that plays clips: the music source, effect sources, and
// overlapping one-shots on a source. Playback state is kept here on the main
// thread and advanced by the audio system each frame in real (unscaled) time,
// so it reads the same with or without a sound device. A source joins the
// engine's AudioSystem when it wakes (a silent one is made if none was added).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace qm {

class AudioSystem;
struct MixVoice;

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  // Setting a different clip stops the clip playing (one-shots go on).
  void SetClip(ClipPtr clip);
  const ClipPtr& clip() const { return clip_; }
  // Seconds; 0 without a clip.
  double clipLength() const { return clip_ ? clip_->length() : 0; }

  void SetLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  // 0..1. Fades and one-shot scales multiply it.
  void SetVolume(float volume);
  float volume() const { return volume_; }
  // Playback rate 0..3 (1 is normal; 0 holds playback in place).
  void SetPitch(float pitch);
  float pitch() const { return pitch_; }
  // A muted source keeps playing and keeping time, silently.
  void SetMute(bool mute) { mute_ = mute; }
  bool mute() const { return mute_; }

  // Plays the clip from its start, restarting it when it already plays.
  // Without a clip, or on a disabled source, nothing happens.
  void Play();
  // Plays after `seconds` of real time; the source counts as playing meanwhile.
  void PlayDelayed(double seconds);
  // Plays `clip` once over whatever the source plays, at volume × `volumeScale`,
  // with the source's pitch. Any number may overlap.
  void PlayOneShot(const ClipPtr& clip, float volumeScale = 1);
  // Stops the clip, a pending delayed start and every one-shot.
  void Stop();
  // Plays from the start with the volume rising from 0 over `seconds`.
  void FadeIn(double seconds);
  // Lowers the volume to 0 over `seconds`, then stops. Play cancels it.
  void FadeOut(double seconds);

  // The clip plays or waits for its delayed start, or a one-shot plays.
  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  // Seconds into the clip (0 while a delayed start waits).
  double time() const { return time_; }
  // Seconds left before a delayed start; 0 when none.
  double pendingDelay() const { return playing_ ? delay_ : 0; }
  size_t oneShotCount() const { return oneShots_.size(); }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    uint64_t id;
    ClipPtr clip;
    float volumeScale;
    double time;
  };
  // Moves playback on by `seconds` of real time.
  void Advance(double seconds);
  // Appends what should sound now to `out`.
  void Collect(std::vector<MixVoice>& out) const;
  void StartClip();

  AudioSystem* system_ = nullptr;
  ClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;

  bool playing_ = false;
  double delay_ = 0;
  double time_ = 0;
  uint64_t voiceId_ = 0;
  float fade_ = 1;
  double fadeRate_ = 0;  // fade change per second; negative while fading out
  std::vector<OneShot> oneShots_;
};

}  // namespace qm
