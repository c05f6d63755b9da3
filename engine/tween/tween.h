// Handles to live tweens, as game code and the UI toolkit hold them. A handle
// is a weak reference: once its tween is killed (or its target destroyed)
// every query reads as dead and every command does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>

#include "engine/tween/curve.h"
#include "engine/tween/ease.h"

namespace qm {

class Component;
class GameObject;
class TweenCore;

// Restart jumps back to the start at each loop; Yoyo runs every second loop
// backwards (the ease mirrored with it).
enum class LoopType { Restart, Yoyo };

// Names a group of tweens for Kill and Find: a number, a text, or an object's
// identity (the address is compared, never followed).
class TweenId {
 public:
  TweenId() = default;
  TweenId(int number) : kind_(Kind::Number), number_(number) {}
  TweenId(int64_t number) : kind_(Kind::Number), number_(number) {}
  TweenId(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
  TweenId(const char* text) : kind_(Kind::Text), text_(text) {}
  static TweenId Of(const void* object) {
    TweenId id;
    id.kind_ = Kind::Object;
    id.number_ = int64_t(reinterpret_cast<uintptr_t>(object));
    return id;
  }

  bool empty() const { return kind_ == Kind::None; }
  bool operator==(const TweenId&) const = default;
  // For indexes keyed by id.
  size_t Hash() const { return std::hash<std::string>()(text_) ^ (size_t(number_) * 31 + size_t(kind_)); }

 private:
  enum class Kind : uint8_t { None, Number, Text, Object };
  Kind kind_ = Kind::None;
  int64_t number_ = 0;
  std::string text_;
};

// Which slot of which tween system; see TweenBase.
struct TweenRef {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  uint32_t system = 0;
  bool operator==(const TweenRef&) const = default;
};

// Queries and commands shared by every tween handle.
class TweenBase {
 public:
  TweenBase() = default;
  explicit TweenBase(TweenRef ref) : ref_(ref) {}

  // Not killed. A finished tween with auto-kill off stays active.
  bool IsActive() const;
  // Active, not paused and not finished (its delay counts as playing).
  bool IsPlaying() const;
  // Reached its end (forwards); false again after a restart.
  bool IsComplete() const;
  bool IsBackwards() const;
  // Seconds into the tween after its delay, loops included.
  double Elapsed() const;
  // Seconds of one loop.
  float Duration() const;
  // Set by SetLoops; -1 means endless.
  int Loops() const;

  // Stops the tween for good; with `complete` it first jumps to its end
  // (end value and OnComplete; nothing for endless loops).
  void Kill(bool complete = false);
  // Jumps to the end: end value, OnComplete, then the auto-kill.
  void Complete();
  // Back to the start (start value written at once), delay included unless
  // told otherwise, and playing forwards.
  void Restart(bool includeDelay = true);
  // Plays back towards the start from where it stands.
  void PlayBackwards();
  void PlayForward();

  const TweenRef& ref() const { return ref_; }
  // The type of the tweened value (float, Vector3...); void for shakes and dead handles.
  std::type_index valueType() const;
  bool operator==(const TweenBase& o) const { return ref_ == o.ref_; }

 protected:
  TweenCore* Core() const;
  void DoSetDelay(float seconds);
  void DoSetEase(Ease ease);
  void DoSetEase(const AnimationCurve& curve);
  void DoSetUnscaledTime(bool unscaled);
  void DoSetLoops(int loops, LoopType type);
  void DoSetAutoKill(bool autoKill);
  void DoSetId(TweenId id);
  void DoSetTarget(const GameObject& target);
  void DoSetTarget(const Component& target);
  void DoOnUpdate(std::function<void()> callback);
  void DoOnComplete(std::function<void()> callback);
  void DoPause();
  void DoPlay();

  TweenRef ref_;
};

// The settings, chained: each returns the handle it was called on.
template <class Self>
class TweenChain : public TweenBase {
 public:
  using TweenBase::TweenBase;
  // Seconds before the first loop; a restart waits it again.
  Self& SetDelay(float seconds) { DoSetDelay(seconds); return self(); }
  Self& SetEase(Ease ease) { DoSetEase(ease); return self(); }
  // The curve replaces the ease: its keys' time span is stretched over each loop.
  Self& SetEase(const AnimationCurve& curve) { DoSetEase(curve); return self(); }
  // Real time instead of scaled game time (runs on while the game is paused).
  Self& SetUnscaledTime(bool unscaled = true) { DoSetUnscaledTime(unscaled); return self(); }
  // `loops` -1 runs forever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) { DoSetLoops(loops, type); return self(); }
  // Off: the finished tween stays alive for Restart, PlayBackwards and new values.
  Self& SetAutoKill(bool autoKill) { DoSetAutoKill(autoKill); return self(); }
  Self& SetId(TweenId id) { DoSetId(std::move(id)); return self(); }
  // Kill-by-target groups. The tween dies quietly when its target is destroyed.
  Self& SetTarget(const GameObject& target) { DoSetTarget(target); return self(); }
  Self& SetTarget(const Component& target) { DoSetTarget(target); return self(); }
  // After every update that moved the value.
  Self& OnUpdate(std::function<void()> callback) { DoOnUpdate(std::move(callback)); return self(); }
  Self& OnComplete(std::function<void()> callback) { DoOnComplete(std::move(callback)); return self(); }
  Self& Pause() { DoPause(); return self(); }
  // Resumes a paused tween (a finished one stays finished; use Restart).
  Self& Play() { DoPlay(); return self(); }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

template <class T>
class TweenOf;

// A handle to a tween of any kind.
class Tween : public TweenChain<Tween> {
 public:
  using TweenChain<Tween>::TweenChain;
  // The typed handle when the tween's value is a T; an empty handle otherwise.
  template <class T>
  TweenOf<T> As() const {
    return valueType() == std::type_index(typeid(T)) ? TweenOf<T>(ref_) : TweenOf<T>();
  }
};

// A handle to a tween of a T value (float, double, int, Vector2, Vector3, Color).
template <class T>
class TweenOf : public TweenChain<TweenOf<T>> {
 public:
  using TweenChain<TweenOf<T>>::TweenChain;
  operator Tween() const { return Tween(this->ref_); }  // NOLINT: a typed handle is a handle

  // New values take effect at the next update; Restart to replay from the start.
  void ChangeStartValue(T start);
  // With `snapStartValue` the start becomes the target's current value.
  void ChangeEndValue(T end, bool snapStartValue = false);
  void ChangeValues(T start, T end);
  T startValue() const;
  T endValue() const;
};

}  // namespace qm
