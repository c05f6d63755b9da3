// Plays one clip of the object's clip player on the game's own clock: on
// scaled time, or on real time so UI animations run while the game is
// paused (then it fires the clip's events itself), with a speed factor, an
// end callback, looping and posing at a frame. Screens, popups, effects,
// movers and the transition play their clips through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/scheduler.h"

namespace qm {

class ClipPlayer;
class ClipState;

class AnimationPlayer : public Component {
 public:
  static constexpr float kFramesPerSecond = 60;

  bool PlayAutomatically = false;  // play when the component becomes active
  bool StopAutomatically = true;   // stop when it becomes inactive
  bool IsUnscaledTimeMode = false;
  bool IsLoop = false;             // play again after each end
  float time = 0;                  // seconds into the current clip
  std::function<void()> endCallback;
  float TimeScale = 1;

  // The object's clip player; null when it has none.
  ClipPlayer* animation() const;

  // Plays the current clip from its start; `callback` runs once at its end.
  // Without a clip player or a clip nothing plays (the callback stays stored).
  void OnPlay(std::function<void()> callback = nullptr);
  // Activates the object first.
  void OnPlayActive(std::function<void()> callback = nullptr);
  // Stops the clip where it is (OnContinuePlay resumes from there).
  void OnStop();
  void OnContinuePlay();
  void SetClip(std::string_view name);
  // `time` in frames of 60 per second.
  float GetAnimationFrame() const { return time * kFramesPerSecond; }
  // Poses the object at a frame and leaves it still.
  void SetAnimationFrame(float frame);
  void SetAnimationFrameMax();
  bool IsPlaying() const;
  bool IsPlaying(std::string_view clipName) const;
  bool IsClip(std::string_view clipName) const;
  // Clip events name this to play a sound in step with the animation.
  void OnSoundPlay(std::string_view soundKey);

  bool ReceiveMessage(std::string_view function, std::string_view argument) override;
  // {"PlayAutomatically", "StopAutomatically", "IsUnscaledTimeMode", "IsLoop"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartStepping();
  void StopStepping();
  // The end: callback once, then the next loop.
  void CallAnim_End();
  // Moves the clip's state to `seconds` without firing the events passed.
  static void PlaceWithoutEvents(ClipState& state, float seconds);

  mutable ClipPlayer* player_ = nullptr;
  TaskHandle stepping_;
  size_t eventIndex_ = 0;
  bool steppedOnce_ = false;  // the real-time task has passed its first frame
  uint64_t plays_ = 0;  // counts plays, so an end can tell a play started inside its callback
};

}  // namespace qm
