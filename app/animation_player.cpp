/*
 * Drives a clip from start to end through one stepping task at a time. OnPlay and OnContinuePlay
 * place the clip, start the clip player and then the task; the task keeps `time` current until the
 * clip player is no longer playing, then goes through CallAnim_End, which runs the callback and
 * may loop. Methods that stop, pose or restart the clip end the task first, so it can't take their
 * change for a natural end. `plays_` rises with each OnPlay and tells code that called out whether
 * a new play began meanwhile.
 */
#include "app/animation_player.h"

#include <algorithm>

#include "app/sound_manager.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"

namespace qm {

ClipPlayer* AnimationPlayer::animation() const {
  if (!player_) player_ = gameObject().GetComponent<ClipPlayer>();
  return player_;
}

// For a clip of 2 seconds standing at 0.5, going to 1.2 sets 3 first and then 1.2. Going backwards
// needs only the last step.
void AnimationPlayer::PlaceWithoutEvents(ClipState& state, float seconds) {
  // Moving forwards leaves the passed events due; jumping past the end and
  // back marks everything before `seconds` as passed.
  if (seconds > state.time()) state.SetTime(std::max(state.length(), seconds) + 1);
  state.SetTime(seconds);
}

void AnimationPlayer::OnPlay(std::function<void()> callback) {
  ++plays_;
  time = 0;
  endCallback = std::move(callback);
  // Reset on every play, loops included, so a caller that wants another speed sets it after
  // OnPlay.
  TimeScale = 1;
  ClipPlayer* clips = animation();
  ClipState* state = clips ? clips->currentState() : nullptr;
  if (!state) return;
  StopStepping();
  PlaceWithoutEvents(*state, 0);
  clips->Play();
  StartStepping();
}

void AnimationPlayer::OnPlayActive(std::function<void()> callback) {
  if (gameObject().IsDestroying()) return;
  // Activation comes first because OnEnable may start an automatic play with an empty callback;
  // coming later, that would replace this one.
  gameObject().SetActive(true);
  OnPlay(std::move(callback));
}

void AnimationPlayer::OnStop() {
  ClipPlayer* clips = animation();
  // The scaled task copies the clip's time only once a frame, so the current value is read here;
  // in real-time mode `time` itself leads the clip.
  if (stepping_.valid() && !IsUnscaledTimeMode && clips && clips->isPlaying())
    if (ClipState* state = clips->currentState()) time = state->time();
  StopStepping();
  if (clips) clips->Stop();
}

void AnimationPlayer::OnContinuePlay() {
  ClipPlayer* clips = animation();
  ClipState* state = clips ? clips->currentState() : nullptr;
  // The stopped play's callback and TimeScale stay in force, since nothing here resets them.
  if (!state || time > state->length()) return;
  StopStepping();
  clips->Play();
  PlaceWithoutEvents(*state, time);
  StartStepping();
}

void AnimationPlayer::SetClip(std::string_view name) {
  if (ClipPlayer* clips = animation()) clips->SetClip(name);
}

void AnimationPlayer::SetAnimationFrame(float frame) {
  time = frame / kFramesPerSecond;
  ClipPlayer* clips = animation();
  ClipState* state = clips ? clips->currentState() : nullptr;
  if (!state) return;
  StopStepping();
  // Play first: playing a clip that stood at its end rewinds it.
  clips->Play();
  PlaceWithoutEvents(*state, time);
  clips->Sample();
  clips->Stop();
}

void AnimationPlayer::SetAnimationFrameMax() {
  ClipPlayer* clips = animation();
  ClipState* state = clips ? clips->currentState() : nullptr;
  // A 1.5-second clip gives frame 90, which SetAnimationFrame turns back into 1.5 seconds.
  if (state) SetAnimationFrame(state->length() * kFramesPerSecond);
}

bool AnimationPlayer::IsPlaying() const {
  ClipPlayer* clips = animation();
  return clips && clips->isPlaying();
}

bool AnimationPlayer::IsPlaying(std::string_view clipName) const { return IsClip(clipName) && IsPlaying(); }

bool AnimationPlayer::IsClip(std::string_view clipName) const {
  ClipPlayer* clips = animation();
  return clips && clips->clipName() == clipName;
}

void AnimationPlayer::OnSoundPlay(std::string_view soundKey) { SoundManager::Instance().OnPlay(soundKey); }

bool AnimationPlayer::ReceiveMessage(std::string_view function, std::string_view argument) {
  if (function != "OnSoundPlay") return false;
  OnSoundPlay(argument);
  return true;
}

void AnimationPlayer::StopStepping() {
  if (stepping_.valid())
    if (Engine* engine = Engine::TryGet()) engine->tasks().Stop(stepping_);
  stepping_ = {};
}

void AnimationPlayer::StartStepping() {
  TaskOptions options;
  options.owner = &gameObject();
  options.segment = IsUnscaledTimeMode ? TaskSegment::Unscaled : TaskSegment::Scaled;
  eventIndex_ = 0;
  steppedOnce_ = false;
  ClipPlayer* clips = animation();
  std::string clipName = clips->clipName();
  if (!IsUnscaledTimeMode) {
    // The clip player moves the clip on scaled time and fires its events;
    // this task follows it and notices the end.
    stepping_ = Engine::Get().tasks().StartLoop(
        [this, clipName] {
          ClipPlayer* player = animation();
          ClipState* state = player ? player->State(clipName) : nullptr;
          if (!state || !player->isPlaying()) {
            if (state) time = state->length();
            CallAnim_End();
            return Wait::Done();
          }
          state->SetSpeed(TimeScale);
          time = state->time();
          return Wait::Frame();
        },
        options);
    return;
  }
  // Real time: the clip player holds still and this task moves the clip,
  // samples its pose and fires its events.
  stepping_ = Engine::Get().tasks().StartLoop(
      [this, clipName] {
        ClipPlayer* player = animation();
        ClipState* state = player ? player->State(clipName) : nullptr;
        if (!state) return Wait::Done();
        if (!player->isPlaying()) {
          // The last step may have overshot, say to 1.02 in a clip of 1 second, so the final pose
          // is taken exactly at the end.
          state->SetTime(state->length());
          player->Sample();
          time = state->length();
          CallAnim_End();
          return Wait::Done();
        }
        state->SetSpeed(0);
        // The first step adds no time, so the frame delta that was under way when the play began
        // isn't counted.
        if (steppedOnce_) {
          const Time& clock = Engine::Get().time();
          time += float(clock.unscaledDeltaTime) * TimeScale;
          state->SetTime(time);
          player->Sample();
          // At most one event a frame while the game is paused; all that are due otherwise.
          bool paused = clock.timeScale <= 0;
          uint64_t plays = plays_;
          const auto& events = state->clip().events;
          // Events need ascending times, because the loop stops at the first one that isn't due
          // yet.
          while (eventIndex_ < events.size() && double(time) + kClipTimeSlack >= events[eventIndex_].time) {
            const ClipEvent& e = events[eventIndex_++];
            gameObject().SendMessage(e.function, e.argument, e.requireReceiver);
            if (plays != plays_ || paused) break;
          }
          // A receiver has started a new play, which now owns `time` and `eventIndex_`; this older
          // task must leave without touching them.
          if (plays != plays_) return Wait::Done();
        }
        steppedOnce_ = true;
        return Wait::Frame();
      },
      options);
}

void AnimationPlayer::CallAnim_End() {
  // Done before the callback runs; afterwards it would stop the task of a play started inside it.
  StopStepping();
  uint64_t plays = plays_;
  if (endCallback) {
    // Taken out before it runs: a play started from inside it keeps its own callback.
    std::function<void()> callback = std::move(endCallback);
    endCallback = nullptr;
    callback();
  }
  // Later rounds pass no callback, so with IsLoop on it runs after the first round only.
  if (IsLoop && plays == plays_) OnPlay(nullptr);
}

void AnimationPlayer::OnEnable() {
  if (PlayAutomatically) OnPlay();
}

void AnimationPlayer::OnDisable() {
  if (StopAutomatically) OnStop();
}

bool AnimationPlayer::LoadFields(const Fields& fields) {
  PlayAutomatically = fields.Bool("PlayAutomatically", PlayAutomatically);
  StopAutomatically = fields.Bool("StopAutomatically", StopAutomatically);
  IsUnscaledTimeMode = fields.Bool("IsUnscaledTimeMode", IsUnscaledTimeMode);
  IsLoop = fields.Bool("IsLoop", IsLoop);
  return fields.ok();
}

}  // namespace qm
