// The simple clip player: a component holding named clips of which one plays
// at a time on scaled time, for UI screens, effects, transitions and slot
// animations. Game code that must animate while the game is paused steps a
// state's time itself on real time and calls Sample.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/animation/property_binding.h"
#include "engine/core/object.h"

namespace qm {

class AnimationSystem;

// The playback state of one clip of a ClipPlayer.
class ClipState {
 public:
  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return *clip_; }
  // Seconds since the clip started; keeps growing across loops.
  float time() const { return float(time_); }
  // Moving forwards while the time scale is above 0, the events passed over
  // fire at the next pass; at time scale 0 (when a caller steps the clip on
  // real time and fires them itself) they are skipped. Moving back rearms the
  // events from `seconds` on.
  void SetTime(float seconds);
  float length() const { return clip_->length; }
  float normalizedTime() const { return clip_->length > 0 ? float(time_ / clip_->length) : 0.0f; }
  void SetNormalizedTime(float t) { SetTime(t * clip_->length); }
  // Play-rate factor; 0 or below holds the clip still.
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // Starts as the clip's own flag.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool playing() const { return playing_; }

 private:
  friend class ClipPlayer;
  std::string name_;
  ClipRef clip_;
  double time_ = 0;
  float speed_ = 1;
  bool loop_ = false;
  bool playing_ = false;
  bool dirty_ = false;  // the pose needs writing at the next pass
  uint32_t serial_ = 0; // bumped whenever the time or clip is reset, so event dispatch can notice
  EventCursor cursor_;
  std::function<void()> onEnd_;
  std::vector<ChannelBinding> bindings_;
  bool bound_ = false;
};

class ClipPlayer : public Component {
 public:
  ClipPlayer();
  ~ClipPlayer() override;

  // A clip from the tables under `name` (the clip's own name when empty). An
  // unknown key is logged once and adds an empty clip of length 0.
  void AddClip(std::string_view clipKey, std::string_view name = {});
  void AddClip(ClipRef clip, std::string_view name = {});
  bool HasClip(std::string_view name) const;
  std::vector<std::string> clipNames() const;

  // The clip Play() plays: the first one added until set. False, and nothing
  // changes, for a name the player lacks.
  bool SetClip(std::string_view name);
  const std::string& clipName() const;

  // Plays the clip from its state's time (from 0 when it had ended), stopping
  // the others. `onEnd` runs once when a non-looping clip reaches its end;
  // Stop and a new Play drop it. False when the player has no such clip.
  bool Play(std::function<void()> onEnd = nullptr);
  bool Play(std::string_view name, std::function<void()> onEnd = nullptr);
  // Stops and rewinds to 0 without running the end callback; the pose stays.
  void Stop();
  void Stop(std::string_view name);
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;

  // Null for a name the player lacks.
  ClipState* State(std::string_view name);
  ClipState* currentState();
  // Writes the current clip's pose at its state's time, playing or not.
  void Sample();

  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

  // {"clips": ["key", ...], "clip": "current", "playAutomatically": bool}
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;
  // One pass: scaled seconds `delta`; events only when `fireEvents`.
  void Advance(double delta, bool fireEvents);
  void WriteState(ClipState& state);
  void StopState(ClipState& state);
  AnimationSystem* system_ = nullptr;  // while registered
  std::vector<std::unique_ptr<ClipState>> states_;
  int current_ = -1;
  bool playAutomatically_ = false;
};

}  // namespace qm
