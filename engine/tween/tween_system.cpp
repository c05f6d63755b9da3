/*
 * Owns the live tweens and moves them forward once per frame. Tweens sit in reusable slots; order_
 * lists the slots in creation order for the update pass, and two indexes find them by id or target
 * object. OnUpdate runs Advance on each tween, which handles the delay, startup, the write and the
 * callbacks. Killing only marks a tween and makes its handles stale; Collect frees it after the
 * outermost update pass, so a core stays valid while its own callbacks run. Any change of id or
 * target must keep the indexes in step.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <atomic>

#include "engine/core/transform.h"
#include "engine/tween/shake.h"
#include "engine/tween/tween_core.h"

namespace qm {
namespace {

// Tells systems apart so a handle kept past its engine never reaches a newer
// system that happens to reuse the same slot.
std::atomic<uint32_t> gNextSerial{1};

// Slack for sums of frame times that should land exactly on a (float) duration.
constexpr double kTimeSlack = 1e-6;

}  // namespace

TweenSystem::TweenSystem() : TweenSystem(Engine::Get()) {}

TweenSystem::TweenSystem(Engine& engine) : engine_(&engine), serial_(gNextSerial++) {}

TweenSystem::~TweenSystem() = default;

// Takes ownership and gives out a handle. A reused slot keeps the generation that was raised when
// its last tween was killed, so older handles to the slot do not match the new tween.
TweenRef TweenSystem::Add(std::unique_ptr<TweenCore> core) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  core->slot = slot;
  // Holds the tween for the current frame, so it is not charged with frame time from before it
  // existed.
  core->holdFrame = engine_->time().frameCount;
  slots_[slot].core = std::move(core);
  // Slot numbers are reused and say nothing about age, so creation order needs its own counter.
  slots_[slot].sequence = nextSequence_++;
  Index(slot);
  order_.push_back(slot);
  return TweenRef{slot, slots_[slot].generation, serial_};
}

void TweenSystem::Index(uint32_t slot) {
  const TweenCore& core = *slots_[slot].core;
  if (!core.id.empty()) byId_[core.id].push_back(slot);
  if (core.target.set) byObject_[ObjectKey(core.target.object)].push_back(slot);
}

// Finds the lists by the core's current id and target, so it must run before either changes and
// before the core is freed.
void TweenSystem::Unindex(uint32_t slot) {
  const TweenCore& core = *slots_[slot].core;
  auto drop = [slot](auto& index, const auto& key) {
    auto it = index.find(key);
    if (it == index.end()) return;
    std::erase(it->second, slot);
    // Empty lists are removed, so ids and objects no longer in use do not pile up in the maps.
    if (it->second.empty()) index.erase(it);
  };
  if (!core.id.empty()) drop(byId_, core.id);
  if (core.target.set) drop(byObject_, ObjectKey(core.target.object));
}

// Returns a sorted copy, which also serves callers as a snapshot while callbacks change the index.
// A slot 0 reused with sequence 7 comes after slot 2 with sequence 3.
std::vector<uint32_t> TweenSystem::InCreationOrder(const SlotList& slots) const {
  std::vector<uint32_t> out(slots);
  std::sort(out.begin(), out.end(), [this](uint32_t a, uint32_t b) { return slots_[a].sequence < slots_[b].sequence; });
  return out;
}

TweenCore* TweenSystem::Find(const TweenRef& ref) const {
  if (ref.system != serial_ || ref.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[ref.slot];
  // A killed core can still sit in its slot until Collect, so the killed flag is tested besides
  // the generation.
  if (s.generation != ref.generation || !s.core || s.core->killed) return nullptr;
  return s.core.get();
}

template <class T>
TweenOf<T> TweenSystem::To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  auto core = std::make_unique<ValueTween<T>>();
  core->duration = duration;
  core->end = end;
  // Only stored here: Startup calls it after the delay, so the tween begins from the value the
  // target has by then.
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  return TweenOf<T>(Add(std::move(core)));
}

template <class T>
TweenOf<T> TweenSystem::To(const Component& target, std::function<T()> getter, std::function<void(T)> setter, T end,
                           float duration) {
  TweenOf<T> tween = To<T>(std::move(getter), std::move(setter), end, duration);
  // Find cannot return null here, since the tween was added one line earlier and nothing has run
  // since.
  SetTarget(*Find(tween.ref()), target.gameObject(), target.serial());
  return tween;
}

template <class T>
TweenOf<T> TweenSystem::FromTo(T start, T end, float duration, std::function<void(T)> setter) {
  auto core = std::make_unique<ValueTween<T>>();
  core->duration = duration;
  core->start = start;
  // With the start given there is no getter, and Startup leaves the value as it is.
  core->hasStart = true;
  core->end = end;
  core->setter = std::move(setter);
  return TweenOf<T>(Add(std::move(core)));
}

#define QM_TWEEN_VALUE_TYPE(T)                                                                                      \
  template TweenOf<T> TweenSystem::To<T>(std::function<T()>, std::function<void(T)>, T, float);                  \
  template TweenOf<T> TweenSystem::To<T>(const Component&, std::function<T()>, std::function<void(T)>, T, float); \
  template TweenOf<T> TweenSystem::FromTo<T>(T, T, float, std::function<void(T)>);
// The templates are defined in this source file, so other sources can link only against the value
// types listed here.
QM_TWEEN_VALUE_TYPE(float)
QM_TWEEN_VALUE_TYPE(double)
QM_TWEEN_VALUE_TYPE(int)
QM_TWEEN_VALUE_TYPE(Vector2)
QM_TWEEN_VALUE_TYPE(Vector3)
QM_TWEEN_VALUE_TYPE(Color)
#undef QM_TWEEN_VALUE_TYPE

TweenOf<Vector3> TweenSystem::Move(Transform& t, Vector3 end, float duration) {
  // The lambdas hold the transform by reference. Passing it as the target as well is what protects
  // them: Advance, Complete and Restart check that the component still exists before they write.
  return To<Vector3>(t, [&t] { return t.position(); }, [&t](Vector3 v) { t.SetPosition(v); }, end, duration);
}

TweenOf<Vector3> TweenSystem::MoveLocal(Transform& t, Vector3 end, float duration) {
  return To<Vector3>(t, [&t] { return t.localPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, end,
                     duration);
}

TweenOf<Vector3> TweenSystem::Scale(Transform& t, Vector3 end, float duration) {
  return To<Vector3>(t, [&t] { return t.localScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, end, duration);
}

TweenOf<float> TweenSystem::ScaleX(Transform& t, float end, float duration) {
  return To<float>(
      t, [&t] { return t.localScale().x; },
      [&t](float x) {
        // The scale is read again at each write, so changes made to y and z in the meantime are
        // kept.
        Vector3 s = t.localScale();
        t.SetLocalScale({x, s.y, s.z});
      },
      end, duration);
}

TweenOf<Vector3> TweenSystem::Rotate(Transform& t, Vector3 endEuler, float duration) {
  auto tween = To<Vector3>(t, [&t] { return t.eulerAngles(); }, [&t](Vector3 v) { t.SetEulerAngles(v); },
                           endEuler, duration);
  // Makes Apply turn the short way round on each axis: from 350 to 10 degrees it goes +20, not
  // -340. The cast holds because To<Vector3> created this core.
  static_cast<ValueTween<Vector3>*>(Find(tween.ref()))->angles = true;
  return tween;
}

TweenOf<Vector3> TweenSystem::RotateLocal(Transform& t, Vector3 endEuler, float duration) {
  auto tween = To<Vector3>(t, [&t] { return t.localEulerAngles(); },
                           [&t](Vector3 v) { t.SetLocalEulerAngles(v); }, endEuler, duration);
  static_cast<ValueTween<Vector3>*>(Find(tween.ref()))->angles = true;
  return tween;
}

TweenOf<float> TweenSystem::Fade(const Component& target, std::function<Color()> getter,
                                 std::function<void(Color)> setter, float endAlpha, float duration) {
  auto get = [getter] { return getter().a; };
  auto set = [getter, setter](float a) {
    // Only alpha is tweened. The colour is read afresh at each write, so a change of red, green or
    // blue during the fade survives.
    Color c = getter();
    c.a = a;
    setter(c);
  };
  return To<float>(target, get, set, endAlpha, duration);
}

Tween TweenSystem::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
  auto core = std::make_unique<ShakeTween>();
  core->duration = duration;
  // The values are matched by position with the fields of ShakeSettings, so a change of field
  // order there must be repeated here and in ShakeRotation.
  core->settings = {duration, strength, vibrato, randomness, snapping, fadeOut};
  // The random numbers are drawn at startup, not here, so the tween keeps a pointer to the
  // engine's stream.
  core->random = &engine_->random(RandomStream::Cosmetic);
  core->getter = [&t] { return t.localPosition(); };
  core->setter = [&t](Vector3 v) { t.SetLocalPosition(v); };
  Tween tween(Add(std::move(core)));
  SetTarget(*Find(tween.ref()), t.gameObject(), t.serial());
  return tween;
}

Tween TweenSystem::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
  auto core = std::make_unique<ShakeTween>();
  core->duration = duration;
  core->rotation = true;
  core->settings = {duration, strength, vibrato, randomness, false, fadeOut};
  core->random = &engine_->random(RandomStream::Cosmetic);
  core->getRotation = [&t] { return t.localRotation(); };
  core->setRotation = [&t](Quaternion q) { t.SetLocalRotation(q); };
  Tween tween(Add(std::move(core)));
  SetTarget(*Find(tween.ref()), t.gameObject(), t.serial());
  return tween;
}

// The old entry is removed under the old target before the new one is stored; in the other order
// Unindex would search the wrong list and leave a stale slot behind.
void TweenSystem::SetTarget(TweenCore& core, const GameObject& object, uint64_t componentSerial) {
  // A core that does not sit in its slot has no index entries to move.
  const bool held = core.slot < slots_.size() && slots_[core.slot].core.get() == &core;
  if (held) Unindex(core.slot);
  core.target = TweenTarget{object.handle(), componentSerial, true};
  if (held) Index(core.slot);
}

void TweenSystem::SetId(TweenCore& core, TweenId id) {
  const bool held = core.slot < slots_.size() && slots_[core.slot].core.get() == &core;
  if (held) Unindex(core.slot);
  core.id = std::move(id);
  if (held) Index(core.slot);
}

// A tween without a target is never ended by this test. With a component serial, the object must
// exist and still carry that component.
bool TweenSystem::TargetAlive(const TweenCore& core) const {
  if (!core.target.set) return true;
  GameObject* object = engine_->world().Resolve(core.target.object);
  if (!object || object->IsDestroying()) return false;
  if (core.target.component == 0) return true;
  for (const auto& c : object->components())
    if (c->serial() == core.target.component) return true;
  return false;
}

// Moves the callback out while it runs, so it may replace itself or kill the
// tween without destroying the function that is executing.
void TweenSystem::Call(TweenCore& core, std::function<void()> TweenCore::*callback) {
  if (!(core.*callback) || core.killed) return;
  std::function<void()> fn = std::move(core.*callback);
  // A moved-from std::function may hold anything, so it is emptied for the test after the call to
  // tell whether the callback installed a new one.
  core.*callback = nullptr;
  fn();
  if (!(core.*callback)) core.*callback = std::move(fn);
}

void TweenSystem::EnsureStarted(TweenCore& core) {
  if (core.started) return;
  // Restart does not clear this flag, so a restarted tween reuses the start value or shake path it
  // took the first time.
  core.started = true;
  core.Startup();
}

// Moves one tween by delta seconds. Checks that stop it come first, then the position is updated,
// the value written and the callbacks run, so a callback already sees the new value on the target.
void TweenSystem::Advance(TweenCore& core, double delta) {
  if (core.killed) return;
  // Paused and kept complete tweens die with their target too, or they would
  // stay for ever.
  if (!TargetAlive(core)) {
    MarkKilled(core);
    return;
  }
  if (!core.playing) return;
  if (core.complete && !core.backwards) return;
  if (core.holdFrame == engine_->time().frameCount) return;
  // A tween that has not started may pass with a delta of 0, so one without a delay still writes
  // its first value while game time stands still.
  if (delta <= 0 && core.started) return;  // nothing moves (scaled time at time scale 0)

  if (core.backwards) {
    EnsureStarted(core);
    core.elapsed -= delta;
    // Running back ends at the start: the tween stops there, without OnComplete, auto-kill or a
    // wait through the delay.
    if (core.elapsed <= kTimeSlack) {
      core.elapsed = 0;
      core.playing = false;
    }
  } else {
    if (core.delayElapsed < core.delay) {
      core.delayElapsed += delta;
      if (core.delayElapsed + kTimeSlack < core.delay) return;
      // Time beyond the delay counts towards the tween. With a delay of 0.5, 0.48 already waited
      // and a delta of 0.03, about 0.01 is carried over. The max covers an end reached through the
      // slack, where the difference is slightly negative.
      delta = std::max(0.0, core.delayElapsed - core.delay);
      core.delayElapsed = core.delay;
    }
    EnsureStarted(core);
    core.elapsed += delta;
    double total = core.total();
    // An endless tween has an infinite total and never gets here, while a duration of 0 completes
    // on the first advance.
    if (core.elapsed + kTimeSlack >= total) {
      core.elapsed = total;
      // Must be set before the write. With two loops of 0.5 seconds, elapsed 1.0 would otherwise
      // count as the start of a third loop and write the start value.
      core.complete = true;
    }
  }
  core.Apply(core.EasedProgress());
  Call(core, &TweenCore::onUpdate);
  // Tested again because onUpdate may have killed, restarted or reversed the tween.
  if (core.complete && !core.killed && !core.backwards) Finish(core);
}

void TweenSystem::Finish(TweenCore& core) {
  Call(core, &TweenCore::onComplete);
  // autoKill is read after the callback, so OnComplete can still switch it off and keep the tween.
  if (core.autoKill && !core.killed) MarkKilled(core);
}

void TweenSystem::Complete(TweenCore& core) {
  if (core.killed || core.loops < 0) return;
  if (!TargetAlive(core)) {
    MarkKilled(core);
    return;
  }
  // Prevents a second OnComplete for a tween that has already finished.
  if (core.complete && !core.backwards) return;
  // The start value is needed even for a jump to the end, since an ease may finish away from 1: a
  // yo-yo with two loops ends on its start value.
  EnsureStarted(core);
  core.backwards = false;
  core.delayElapsed = core.delay;
  core.elapsed = core.total();
  core.complete = true;
  core.Apply(core.EasedProgress());
  Finish(core);
}

void TweenSystem::Restart(TweenCore& core, bool includeDelay) {
  if (core.killed) return;
  core.elapsed = 0;
  core.delayElapsed = includeDelay ? 0 : core.delay;
  core.complete = false;
  core.backwards = false;
  core.playing = true;
  core.holdFrame = engine_->time().frameCount;
  // Before startup there is no start value to write yet, so the first write is left to Advance.
  if (core.started && TargetAlive(core)) core.Apply(core.EasedProgress());
}

void TweenSystem::Kill(TweenCore& core, bool complete) {
  if (core.killed) return;
  if (complete) Complete(core);
  // Does nothing if Complete already ended the tween through auto-kill or a callback. Endless
  // tweens, which Complete skips, are ended here.
  MarkKilled(core);
}

// Frees nothing, because callers further up the stack may still be using the core.
void TweenSystem::MarkKilled(TweenCore& core) {
  if (core.killed) return;
  core.killed = true;
  core.playing = false;
  ++slots_[core.slot].generation;  // handles read as dead from now on
  hasKilled_ = true;
}

template <class Match>
int TweenSystem::KillWhere(Match match, bool complete) {
  // Nothing runs before the first match, so most calls (no match) need no
  // copy; from there completion callbacks may add or kill tweens: walk a
  // snapshot.
  size_t first = 0;
  for (; first < order_.size(); ++first) {
    const TweenCore* core = slots_[order_[first]].core.get();
    if (core && !core->killed && match(*core)) break;
  }
  if (first == order_.size()) return 0;
  std::vector<uint32_t> snapshot(order_.begin() + std::ptrdiff_t(first), order_.end());
  int killed = 0;
  for (uint32_t slot : snapshot) {
    TweenCore* core = slots_[slot].core.get();
    // Matched again, since a callback from an earlier kill may have ended this tween or changed
    // what it matches.
    if (!core || core->killed || !match(*core)) continue;
    Kill(*core, complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::Kill(const TweenId& id, bool complete) {
  // Tweens without an id are not indexed and do not form a group of their own.
  if (id.empty()) return 0;
  auto it = byId_.find(id);
  if (it == byId_.end()) return 0;
  // Completion callbacks may add or kill tweens: walk a snapshot.
  int killed = 0;
  for (uint32_t slot : InCreationOrder(it->second)) {
    TweenCore* core = slots_[slot].core.get();
    // A callback may have given the tween another id since the snapshot was taken.
    if (!core || core->killed || core->id != id) continue;
    Kill(*core, complete);
    ++killed;
  }
  return killed;
}

// With anyComponent the serial is ignored, and tweens on the object and on any of its components
// match. Otherwise the serial must be equal, so killing by component leaves tweens set on the
// object itself running.
int TweenSystem::KillWhereTarget(ObjectHandle h, uint64_t serial, bool anyComponent, bool complete) {
  auto it = byObject_.find(ObjectKey(h));
  if (it == byObject_.end()) return 0;
  int killed = 0;
  for (uint32_t slot : InCreationOrder(it->second)) {
    TweenCore* core = slots_[slot].core.get();
    if (!core || core->killed) continue;
    const TweenTarget& t = core->target;
    if (!t.set || !(t.object == h) || (!anyComponent && t.component != serial)) continue;
    Kill(*core, complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::KillTarget(const GameObject& target, bool complete) {
  return KillWhereTarget(target.handle(), 0, true, complete);
}

int TweenSystem::KillTarget(const Component& target, bool complete) {
  return KillWhereTarget(target.gameObject().handle(), target.serial(), false, complete);
}

int TweenSystem::KillAll(bool complete) {
  return KillWhere([](const TweenCore&) { return true; }, complete);
}

std::vector<Tween> TweenSystem::FindById(const TweenId& id) const {
  std::vector<Tween> out;
  auto it = id.empty() ? byId_.end() : byId_.find(id);
  if (it == byId_.end()) return out;
  for (uint32_t slot : InCreationOrder(it->second)) {
    const Slot& s = slots_[slot];
    if (s.core && !s.core->killed && s.core->id == id) out.emplace_back(TweenRef{slot, s.generation, serial_});
  }
  return out;
}

std::vector<Tween> TweenSystem::FindByTarget(const GameObject& target) const {
  std::vector<Tween> out;
  // order_ is already in creation order, so no sorting is needed. Tweens aimed at a component of
  // the object are included.
  for (uint32_t slot : order_) {
    const Slot& s = slots_[slot];
    if (s.core && !s.core->killed && s.core->target.set && s.core->target.object == target.handle())
      out.emplace_back(TweenRef{slot, s.generation, serial_});
  }
  return out;
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (uint32_t slot : order_)
    if (slots_[slot].core && !slots_[slot].core->killed) ++n;
  return n;
}

void TweenSystem::OnUpdate(Engine& engine) {
  const Time& time = engine.time();
  // Counts nested passes. Only the outermost one collects, since an inner Collect would shift
  // order_ under the loop still running outside.
  ++updating_;
  // Tweens made during the pass join from the next frame.
  size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    // Looked up afresh on each step, because a callback that adds a tween may make slots_ grow and
    // move.
    TweenCore* core = slots_[order_[i]].core.get();
    if (!core || core->killed) continue;
    // A tween may switch clocks midway; elapsed simply goes on with the other delta.
    Advance(*core, core->unscaled ? time.unscaledDeltaTime : time.deltaTime);
  }
  --updating_;
  if (updating_ == 0) Collect();
}

void TweenSystem::Collect() {
  if (!hasKilled_) return;
  hasKilled_ = false;
  std::erase_if(order_, [this](uint32_t slot) {
    Slot& s = slots_[slot];
    if (s.core && !s.core->killed) return false;
    // Has to come before the reset, as it reads the id and target from the core.
    if (s.core) Unindex(slot);
    s.core.reset();
    // From here Add may reuse the slot, which is no longer in order_ or in either index.
    freeSlots_.push_back(slot);
    return true;
  });
}

}  // namespace qm
