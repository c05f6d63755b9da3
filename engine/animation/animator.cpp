/*
 * Plays the named states of a controller on one object, with at most one older state fading out
 * beneath the current one. Play and CrossFade both go through Enter, which resolves the clip,
 * places the event cursor and binds the channels. Advance then moves the clocks, sends the events
 * that came due and writes the pose. Event receivers may call back into the animator, so each
 * entered state carries a serial number by which Advance notices that the state changed under it.
 * Being enabled registers the animator with the AnimationSystem and restarts the default state.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_system.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {

// A second Set for the same name overwrites the first, so Find has at most one match.
void ClipOverrides::Set(std::string originalClip, ClipRef replacement) {
  for (auto& [name, clip] : entries_)
    if (name == originalClip) {
      clip = std::move(replacement);
      return;
    }
  entries_.emplace_back(std::move(originalClip), std::move(replacement));
}

ClipRef ClipOverrides::Find(std::string_view originalClip) const {
  for (const auto& [name, clip] : entries_)
    if (name == originalClip) return clip;
  return nullptr;
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(std::string_view name) {
  SetController(Engine::Get().Service<AnimationSystem>().library().Controller(name));
}

void Animator::SetController(ControllerRef controller) {
  controller_ = std::move(controller);
  fading_ = false;
  previous_ = {};
  hasState_ = false;
  // An emptied state has serial 0, while entered states count from 1, so an event walk that led
  // here stops even when no default state follows.
  current_ = {};
  // While the object is being built its children may not exist yet: an
  // inactive animator enters its default state when it is enabled.
  if (isActiveAndEnabled() && controller_ && !controller_->defaultState.empty()) Play(controller_->defaultState);
}

ClipRef Animator::ResolveClip(const std::string& clipKey) const {
  // A null replacement fails this test and counts as none. The library answers unknown keys with
  // an empty clip, so callers may dereference the result.
  if (ClipRef replaced = overrides_.Find(clipKey)) return replaced;
  return Engine::Get().Service<AnimationSystem>().library().Clip(clipKey);
}

void Animator::SetOverrides(ClipOverrides overrides) {
  overrides_ = std::move(overrides);
  // A state the controller lacks has no clip key; its made-up empty clip has nothing to replace.
  if (!hasState_ || current_.clipKey.empty()) return;
  current_.clip = ResolveClip(current_.clipKey);
  current_.cursor.Reset(*current_.clip, current_.time, current_.loop);
  // The new serial ends an event walk still running over the old clip and keeps Advance from
  // storing that walk's cursor over the one just reset.
  current_.serial = ++entries_;
  Bind(current_);
  // The map was built from the old pair of clips and would not fit the new one.
  if (fading_) blendMap_ = MatchChannels(*previous_.clip, *current_.clip);
  dirty_ = true;
}

std::vector<ClipRef> Animator::clips() const {
  std::vector<ClipRef> out;
  if (!controller_) return out;
  for (const std::string& key : controller_->clipNames()) out.push_back(ResolveClip(key));
  return out;
}

void Animator::Bind(Playing& p) {
  // Without an engine the state is still entered, but with no bindings.
  Engine* engine = Engine::TryGet();
  if (!engine || !p.clip) return;
  p.bindings = BindClip(*p.clip, gameObject(), engine->Service<AnimationSystem>().binders());
}

// Builds the new state in a local and moves it into current_ at the end. A false return happens
// before anything is changed, so the caller can restore the state it moved out.
bool Animator::Enter(std::string_view state, int layer, float normalizedTime, const char* call) {
  if (layer != 0 && layer != -1) {
    Log::WarnOnce("animator layer " + std::to_string(layer),
                  std::string("Animator::") + call + ": layer " + std::to_string(layer) + " does not exist; only layer 0");
    return false;
  }
  Playing p;
  p.name = std::string(state);
  p.nameHash = StateNameHash(state);
  const ControllerState* cs = controller_ ? controller_->FindState(state) : nullptr;
  if (cs) {
    p.clipKey = cs->clip;
    p.clip = ResolveClip(cs->clip);
    // The state's own flag wins: a state with loop false plays a looping clip once.
    p.loop = cs->loop.value_or(p.clip->loop);
  } else {
    std::string controllerName = controller_ ? controller_->name : std::string("(none)");
    Log::WarnOnce("animator state " + controllerName + "/" + p.name,
                  "animator controller '" + controllerName + "' has no state '" + p.name +
                      "'; it plays as an empty state");
    auto empty = std::make_shared<AnimationClip>();
    empty->name = p.name;
    p.clip = std::move(empty);
  }
  // On a 2 s clip a normalizedTime of 0.5 starts at 1 s. The cursor then treats events before 1 s
  // as passed, while one at exactly 1 s still fires.
  p.time = double(normalizedTime) * p.clip->length;
  p.cursor.Reset(*p.clip, p.time, p.loop);
  p.serial = ++entries_;
  Bind(p);
  current_ = std::move(p);
  hasState_ = true;
  dirty_ = true;
  return true;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  Playing old = std::move(current_);
  if (!Enter(state, layer, normalizedTime, "Play")) {
    // current_ was moved out above, so a refused layer has to put it back for playback to go on.
    current_ = std::move(old);
    return;
  }
  fading_ = false;
  previous_ = {};
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
  if (!hasState_) {
    Play(state, layer, normalizedTime);
    return;
  }
  // Measured on the outgoing clip, so it must be read before current_ is moved away: 0.25 of a 2 s
  // clip fades for 0.5 s.
  double duration = double(normalizedDuration) * current_.clip->length;
  Playing old = std::move(current_);
  if (!Enter(state, layer, normalizedTime, "CrossFade")) {
    current_ = std::move(old);
    return;
  }
  // Covers a zero-length outgoing clip too. Past this point the duration is positive, which the
  // division in WriteCurrentPose relies on.
  if (duration <= 0) {
    fading_ = false;
    previous_ = {};
    return;
  }
  // If a fade was already running, the state it was fading out is dropped here and the new fade
  // starts from the one that was current.
  previous_ = std::move(old);
  blendMap_ = MatchChannels(*previous_.clip, *current_.clip);
  fadeDuration_ = duration;
  fadeElapsed_ = 0;
  fading_ = true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!hasState_ || layer != 0) return info;
  info.nameHash = current_.nameHash;
  info.length = current_.clip->length;
  // The time is not wrapped: 3 s into a looping 2 s clip gives 1.5. A clip of length 0 reports 0.
  info.normalizedTime = info.length > 0 ? float(current_.time / info.length) : 0.0f;
  info.loop = current_.loop;
  return info;
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && fading_; }

void Animator::WriteCurrentPose() {
  Engine* engine = Engine::TryGet();
  if (!engine || !hasState_) return;
  float local = ClipLocalTime(current_.time, current_.clip->length, current_.loop);
  if (fading_) {
    // The last value is the progress of the fade, elapsed over duration, so 0.1 s into a 0.5 s
    // fade gives 0.2.
    PoseBlend blend{previous_.clip.get(), ClipLocalTime(previous_.time, previous_.clip->length, previous_.loop),
                    &blendMap_, float(fadeElapsed_ / fadeDuration_)};
    WritePose(engine->world(), *current_.clip, current_.bindings, local, &blend);
  } else {
    WritePose(engine->world(), *current_.clip, current_.bindings, local);
  }
  dirty_ = false;
}

void Animator::Advance(double delta, bool fireEvents) {
  if (!hasState_) return;
  double d = delta * double(speed_);
  // Time only runs forward; a speed of 0 or less holds the clocks, the fade and the events.
  bool moved = d > 0;
  if (moved) {
    current_.time += d;
    if (fading_) {
      previous_.time += d;
      fadeElapsed_ += d;
      if (fadeElapsed_ + 1e-6 >= fadeDuration_) {  // slack for summed frame times against float lengths
        fading_ = false;
        previous_ = {};
      }
    }
    if (fireEvents) {
      // A receiver may switch states: walk a copy and stop once it did.
      ClipRef clip = current_.clip;
      EventCursor cursor = current_.cursor;
      uint32_t serial = current_.serial;
      GameObject& object = gameObject();
      cursor.Advance(*clip, current_.time, current_.loop, [&](const ClipEvent& e) {
        object.SendMessage(e.function, e.argument, e.requireReceiver);
        return current_.serial == serial;
      });
      // After a switch current_ holds the new state's cursor, which this old one must not
      // overwrite.
      if (current_.serial == serial) current_.cursor = cursor;
    } else {
      // Events passed while firing is off are skipped, not saved up for the next pass that fires.
      current_.cursor.Reset(*current_.clip, current_.time, current_.loop);
    }
  }
  // The dirty flag gets a freshly entered state or replaced clip onto the object even when no time
  // has passed.
  if (moved || dirty_) WriteCurrentPose();
}

bool Animator::LoadFields(const Fields& fields) {
  speed_ = fields.Float("speed", speed_);
  if (fields.Has("controller")) SetController(fields.String("controller"));
  return fields.ok();
}

void Animator::OnEnable() {
  system_ = &Engine::Get().Service<AnimationSystem>();
  system_->Add(*this);
  // Like a freshly spawned unit, an animator that comes back starts over in its default state.
  if (controller_ && !controller_->defaultState.empty()) Play(controller_->defaultState);
}

void Animator::OnDisable() {
  if (system_) system_->Remove(*this);
  // OnDestroy calls this again; the null pointer makes the second call do nothing.
  system_ = nullptr;
}

void Animator::OnDestroy() { OnDisable(); }

}  // namespace qm
