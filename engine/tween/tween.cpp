/*
 * Turns each call on a handle into a lookup of the live tween, followed by a read or a change of
 * its state. No pointer is kept between calls, so a dead handle simply yields zero values or does
 * nothing. Settings that only the next update reads are written straight into the core, while
 * those that touch the system's indexes, the kill state or the target go through TweenSystem.
 * Typed handles also check the value type before they cast.
 */
#include "engine/tween/tween.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

TweenSystem* SystemOf(const TweenRef& ref) {
  // Serials are handed out from 1, so 0 marks a handle that was never bound to a tween.
  if (ref.system == 0) return nullptr;
  Engine* engine = Engine::TryGet();
  if (!engine) return nullptr;
  TweenSystem* system = engine->FindService<TweenSystem>();
  return system && system->serial() == ref.system ? system : nullptr;
}

}  // namespace

TweenCore* TweenBase::Core() const {
  TweenSystem* system = SystemOf(ref_);
  return system ? system->Find(ref_) : nullptr;
}

bool TweenBase::IsActive() const { return Core() != nullptr; }

bool TweenBase::IsPlaying() const {
  TweenCore* c = Core();
  // A finished tween that is kept alive still has its playing flag set, so the complete flag has
  // to be tested as well.
  return c && c->playing && !(c->complete && !c->backwards);
}

bool TweenBase::IsComplete() const {
  TweenCore* c = Core();
  return c && c->complete;
}

bool TweenBase::IsBackwards() const {
  TweenCore* c = Core();
  return c && c->backwards;
}

double TweenBase::Elapsed() const {
  TweenCore* c = Core();
  return c ? c->elapsed : 0;
}

float TweenBase::Duration() const {
  TweenCore* c = Core();
  return c ? c->duration : 0;
}

int TweenBase::Loops() const {
  TweenCore* c = Core();
  return c ? c->loops : 0;
}

std::type_index TweenBase::valueType() const {
  TweenCore* c = Core();
  return c ? c->valueType() : std::type_index(typeid(void));
}

void TweenBase::Kill(bool complete) {
  if (TweenSystem* s = SystemOf(ref_))
    if (TweenCore* c = s->Find(ref_)) s->Kill(*c, complete);
}

void TweenBase::Complete() {
  if (TweenSystem* s = SystemOf(ref_))
    if (TweenCore* c = s->Find(ref_)) s->Complete(*c);
}

void TweenBase::Restart(bool includeDelay) {
  if (TweenSystem* s = SystemOf(ref_))
    if (TweenCore* c = s->Find(ref_)) s->Restart(*c, includeDelay);
}

void TweenBase::PlayBackwards() {
  if (TweenCore* c = Core()) {
    c->backwards = true;
    // While complete is set, EasedProgress pins the position to the end, so it must be cleared for
    // the value to move back.
    c->complete = false;
    // At elapsed 0 there is nothing to play back, for example while the first delay is still
    // running.
    c->playing = c->elapsed > 0;
  }
}

void TweenBase::PlayForward() {
  // Leaves complete alone, so a finished tween stays finished. After a run back to the start it
  // plays again without waiting for the delay, because delayElapsed is kept.
  if (TweenCore* c = Core()) {
    c->backwards = false;
    c->playing = true;
  }
}

void TweenBase::DoSetDelay(float seconds) {
  // NaN fails the comparison as well and becomes 0.
  if (TweenCore* c = Core()) c->delay = seconds > 0 ? seconds : 0;
}

void TweenBase::DoSetEase(Ease ease) {
  if (TweenCore* c = Core()) {
    c->ease = ease;
    // EasedProgress prefers a curve over the ease, so an earlier curve must go for this setting to
    // count.
    c->curve.reset();
  }
}

void TweenBase::DoSetEase(const AnimationCurve& curve) {
  if (TweenCore* c = Core()) c->curve = std::make_shared<const AnimationCurve>(curve);
}

void TweenBase::DoSetUnscaledTime(bool unscaled) {
  if (TweenCore* c = Core()) c->unscaled = unscaled;
}

void TweenBase::DoSetLoops(int loops, LoopType type) {
  if (TweenCore* c = Core()) {
    // Negative counts all become -1 (endless), and 0 becomes a single run.
    c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    c->loopType = type;
  }
}

void TweenBase::DoSetAutoKill(bool autoKill) {
  if (TweenCore* c = Core()) c->autoKill = autoKill;
}

void TweenBase::DoSetId(TweenId id) {
  if (TweenSystem* s = SystemOf(ref_))
    if (TweenCore* c = s->Find(ref_)) s->SetId(*c, std::move(id));
}

void TweenBase::DoSetTarget(const GameObject& target) {
  // Component serial 0 ties the tween to the object as a whole.
  if (TweenSystem* s = SystemOf(ref_))
    if (TweenCore* c = s->Find(ref_)) s->SetTarget(*c, target, 0);
}

void TweenBase::DoSetTarget(const Component& target) {
  if (TweenSystem* s = SystemOf(ref_))
    if (TweenCore* c = s->Find(ref_)) s->SetTarget(*c, target.gameObject(), target.serial());
}

void TweenBase::DoOnUpdate(std::function<void()> callback) {
  if (TweenCore* c = Core()) c->onUpdate = std::move(callback);
}

void TweenBase::DoOnComplete(std::function<void()> callback) {
  if (TweenCore* c = Core()) c->onComplete = std::move(callback);
}

void TweenBase::DoPause() {
  if (TweenCore* c = Core()) c->playing = false;
}

void TweenBase::DoPlay() {
  if (TweenCore* c = Core()) c->playing = true;
}

namespace {
template <class T>
ValueTween<T>* ValueCore(TweenCore* c) {
  // Shakes report void and so match no T. The type check is what makes the static_cast below
  // valid.
  if (!c || c->valueType() != std::type_index(typeid(T))) return nullptr;
  return static_cast<ValueTween<T>*>(c);
}
}  // namespace

template <class T>
void TweenOf<T>::ChangeStartValue(T start) {
  if (auto* c = ValueCore<T>(this->Core())) {
    c->start = start;
    // Keeps Startup from replacing this value with the one from the getter.
    c->hasStart = true;
  }
}

template <class T>
void TweenOf<T>::ChangeEndValue(T end, bool snapStartValue) {
  if (auto* c = ValueCore<T>(this->Core())) {
    // Elapsed time is not reset, so the value can jump. Halfway through a linear 0 to 10 tween, a
    // new end of 20 makes the next write about 10 instead of 5.
    c->end = end;
    // Tweens made by FromTo have no getter and keep their old start.
    if (snapStartValue && c->getter) {
      c->start = c->getter();
      c->hasStart = true;
    }
  }
}

template <class T>
void TweenOf<T>::ChangeValues(T start, T end) {
  if (auto* c = ValueCore<T>(this->Core())) {
    c->start = start;
    c->end = end;
    c->hasStart = true;
  }
}

template <class T>
T TweenOf<T>::startValue() const {
  auto* c = ValueCore<T>(this->Core());
  // Until Startup has run or a start was set, this is the default T.
  return c ? c->start : T{};
}

template <class T>
T TweenOf<T>::endValue() const {
  auto* c = ValueCore<T>(this->Core());
  return c ? c->end : T{};
}

// The member templates are defined in this source file, so a new value type has to be added here
// and to the list in tween_system.cpp.
template class TweenOf<float>;
template class TweenOf<double>;
template class TweenOf<int>;
template class TweenOf<Vector2>;
template class TweenOf<Vector3>;
template class TweenOf<Color>;

}  // namespace qm
