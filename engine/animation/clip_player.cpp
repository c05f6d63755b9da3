/*
 * Plays named clips on one object: content fields or callers add the states, Play picks one and
 * stops the others, and each Advance moves the playing time, fires the events passed, writes the
 * pose and handles the end. Events and end callbacks run game code in the middle of a pass, so
 * each state carries a serial that changes on a reset, and Advance drops its own progress when the
 * serial has moved. Bindings to the animated objects are made at the first pose write and kept
 * until the clip is replaced. The player is registered with the AnimationSystem only between
 * OnEnable and OnDisable.
 */
#include "engine/animation/clip_player.h"

#include "engine/animation/animation_system.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"

namespace qm {

void ClipState::SetTime(float seconds) {
  if (double(seconds) == time_) return;
  bool forward = double(seconds) > time_;
  time_ = seconds;
  dirty_ = true;
  // A caller stepping the clip on real time in slow motion moves it forwards
  // every frame: the events it passes still fire at the next pass. At time
  // scale 0 they are the caller's to fire, and going back rearms them.
  Engine* engine = Engine::TryGet();
  bool systemFires = engine && engine->time().timeScale > 0;
  if (forward && systemFires) return;
  // The bumped serial makes an Advance that is dispatching events for this state discard its
  // cursor copy, so this reset is the one that lasts.
  cursor_.Reset(*clip_, time_, loop_);
  ++serial_;
}

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::AddClip(std::string_view clipKey, std::string_view name) {
  AddClip(Engine::Get().Service<AnimationSystem>().library().Clip(clipKey), name.empty() ? clipKey : name);
}

void ClipPlayer::AddClip(ClipRef clip, std::string_view name) {
  if (!clip) return;
  std::string key(name.empty() ? std::string_view(clip->name) : name);
  for (auto& s : states_)
    if (s->name_ == key) {  // a clip added again under a taken name replaces it
      // Time, speed, the playing flag and the end callback carry over; the loop flag comes from
      // the new clip. Bindings are matched to channels by index, so they must be rebuilt for the
      // new channel list.
      s->clip_ = std::move(clip);
      s->loop_ = s->clip_->loop;
      s->bound_ = false;
      s->cursor_.Reset(*s->clip_, s->time_, s->loop_);
      ++s->serial_;
      return;
    }
  auto state = std::make_unique<ClipState>();
  state->name_ = std::move(key);
  state->clip_ = std::move(clip);
  state->loop_ = state->clip_->loop;
  states_.push_back(std::move(state));
  if (current_ < 0) current_ = 0;
}

bool ClipPlayer::HasClip(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return true;
  return false;
}

std::vector<std::string> ClipPlayer::clipNames() const {
  std::vector<std::string> names;
  for (const auto& s : states_) names.push_back(s->name_);
  return names;
}

bool ClipPlayer::SetClip(std::string_view name) {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->name_ == name) {
      current_ = int(i);
      return true;
    }
  return false;
}

const std::string& ClipPlayer::clipName() const {
  // Static, because the method returns a reference that must stay valid when there is no clip.
  static const std::string kNone;
  return current_ >= 0 ? states_[size_t(current_)]->name_ : kNone;
}

bool ClipPlayer::Play(std::function<void()> onEnd) {
  if (current_ < 0) return false;
  return Play(std::string_view(states_[size_t(current_)]->name_), std::move(onEnd));
}

bool ClipPlayer::Play(std::string_view name, std::function<void()> onEnd) {
  if (!SetClip(name)) return false;
  for (size_t i = 0; i < states_.size(); ++i) {
    ClipState& s = *states_[i];
    if (int(i) == current_) continue;
    if (s.playing_) StopState(s);
  }
  ClipState& s = *states_[size_t(current_)];
  // Playing the clip that already plays keeps its time and cursor and only swaps the end callback.
  if (!s.playing_) {
    // A non-looping clip of length 2 left at time 2 restarts at 0, while one left at 1.5 goes on
    // from there.
    if (!s.loop_ && s.time_ >= s.clip_->length) s.time_ = 0;
    s.cursor_.Reset(*s.clip_, s.time_, s.loop_);
    s.playing_ = true;
    ++s.serial_;
  }
  s.onEnd_ = std::move(onEnd);
  // Forces a pose write at the next pass even if its delta is 0.
  s.dirty_ = true;
  return true;
}

void ClipPlayer::StopState(ClipState& s) {
  s.playing_ = false;
  s.onEnd_ = nullptr;
  s.time_ = 0;
  s.cursor_.Reset(*s.clip_, 0, s.loop_);
  ++s.serial_;
}

void ClipPlayer::Stop() {
  for (auto& s : states_) StopState(*s);
}

void ClipPlayer::Stop(std::string_view name) {
  if (ClipState* s = State(name)) StopState(*s);
}

bool ClipPlayer::isPlaying() const {
  for (const auto& s : states_)
    if (s->playing_) return true;
  return false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s->playing_;
  return false;
}

ClipState* ClipPlayer::State(std::string_view name) {
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

ClipState* ClipPlayer::currentState() { return current_ >= 0 ? states_[size_t(current_)].get() : nullptr; }

void ClipPlayer::WriteState(ClipState& s) {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  AnimationSystem& system = engine->Service<AnimationSystem>();
  // Paths are looked up once here, so children added or renamed later are not picked up until the
  // clip is replaced.
  if (!s.bound_) {
    s.bindings_ = BindClip(*s.clip_, gameObject(), system.binders());
    s.bound_ = true;
  }
  WritePose(engine->world(), *s.clip_, s.bindings_, ClipLocalTime(s.time_, s.clip_->length, s.loop_));
  s.dirty_ = false;
}

void ClipPlayer::Sample() {
  if (ClipState* s = currentState()) WriteState(*s);
}

void ClipPlayer::Advance(double delta, bool fireEvents) {
  // Index loop: an end callback or an event receiver may add clips.
  for (size_t i = 0; i < states_.size(); ++i) {
    // The vector may grow during a callback, but the state stays at its own heap address, so this
    // pointer holds where a reference to the vector's element would not.
    ClipState* s = states_[i].get();
    if (!s->playing_) continue;
    bool moved = delta > 0 && s->speed_ > 0;
    if (moved) {
      s->time_ += delta * s->speed_;
      if (fireEvents) {
        // Receivers may stop, rewind or replace the clip: walk a copy of the
        // cursor and keep it only while the playback stayed as it was.
        ClipRef clip = s->clip_;
        EventCursor cursor = s->cursor_;
        uint32_t serial = s->serial_;
        GameObject& object = gameObject();
        cursor.Advance(*clip, s->time_, s->loop_, [&](const ClipEvent& e) {
          object.SendMessage(e.function, e.argument, e.requireReceiver);
          return s->serial_ == serial;
        });
        // A receiver stopped, rewound or replaced this state, so neither the pose nor the end
        // check below may use the old playback; the next pass takes up the new one.
        if (s->serial_ != serial) continue;
        s->cursor_ = cursor;
      } else {
        // Moves the cursor along with the time, so the events passed silently are not delivered by
        // a later pass.
        s->cursor_.Reset(*s->clip_, s->time_, s->loop_);
      }
    }
    bool ended = !s->loop_ && s->time_ + kClipTimeSlack >= s->clip_->length;
    // The last pose must be written before StopState rewinds the time to 0.
    if (moved || s->dirty_ || ended) WriteState(*s);
    if (ended) {
      // Taken out first because StopState clears it, and run last so that the callback can call
      // Play, even on this clip, without its new state being wiped.
      std::function<void()> onEnd = std::move(s->onEnd_);
      StopState(*s);
      if (onEnd) onEnd();
    }
  }
}

bool ClipPlayer::LoadFields(const Fields& fields) {
  for (const std::string& key : fields.StringList("clips")) AddClip(std::string_view(key));
  if (fields.Has("clip")) {
    std::string current = fields.String("clip");
    // An unknown name is reported, and the current clip stays as it was.
    if (!SetClip(current)) fields.Error("clip", "'" + current + "' is not among the player's clips");
  }
  playAutomatically_ = fields.Bool("playAutomatically", playAutomatically_);
  return fields.ok();
}

void ClipPlayer::OnEnable() {
  system_ = &Engine::Get().Service<AnimationSystem>();
  system_->Add(*this);
  if (playAutomatically_) Play();
}

void ClipPlayer::OnDisable() {
  if (system_) system_->Remove(*this);
  // Cleared so that OnDestroy, which comes through here too, does not remove the player a second
  // time.
  system_ = nullptr;
}

void ClipPlayer::OnDestroy() { OnDisable(); }

}  // namespace qm
