// One reusable tween per transform: a widget that animates again and again
// (a progress bar, a toast text, the mana gauge) replays the same tween
// instead of making a new one. The factory builds the tween the first time;
// it is kept alive after it finishes. A tween of another kind for the same
// transform replaces the old one, and entries of destroyed transforms are
// dropped. T is Tween or a TweenOf<V>.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace qm::TweenUtil {

namespace detail {
// The registered tween of the transform, or an empty handle.
Tween Entry(const Transform& transform);
void Store(const Transform& transform, Tween tween);
void Forget(const Transform& transform);

template <class T>
struct Kind;
template <>
struct Kind<Tween> {
  static Tween From(const Tween& t) { return t; }
};
template <class V>
struct Kind<TweenOf<V>> {
  static TweenOf<V> From(const Tween& t) { return t.As<V>(); }
};

template <class T>
T Obtain(Transform& transform, const std::function<T()>& factory) {
  Tween entry = Entry(transform);
  if (entry.IsActive()) {
    T typed = Kind<T>::From(entry);
    if (typed.IsActive()) return typed;
    entry.Kill();  // another kind: the new one takes its place
  }
  if (!factory) return T();
  T made = factory();
  made.SetAutoKill(false);
  Store(transform, Tween(made));
  return made;
}
}  // namespace detail

// The transform's tween of kind T (made by factory when it has none); then,
// when isRestart or it is not playing, restarted from the beginning, its
// delay included. An empty handle when there is none and no factory.
template <class T>
T Play(Transform& transform, const std::function<T()>& factory = {}, bool isRestart = true) {
  T tween = detail::Obtain<T>(transform, factory);
  if (tween.IsActive() && (isRestart || !tween.IsPlaying())) tween.Restart(true);
  return tween;
}
// The same, then played backwards from where it stands.
template <class T>
T PlayBackwards(Transform& transform, const std::function<T()>& factory = {}, bool isRestart = true) {
  T tween = detail::Obtain<T>(transform, factory);
  if (tween.IsActive() && (isRestart || !tween.IsPlaying())) tween.PlayBackwards();
  return tween;
}

// Empty when the transform has none (or one of another kind).
Tween GetTween(const Transform& transform);
template <class T>
T GetTween(const Transform& transform) {
  return detail::Kind<T>::From(detail::Entry(transform));
}
bool IsTween(const Transform& transform);
// Playing, or set to play backwards.
bool IsPlaying(const Transform& transform);
void Pause(const Transform& transform);
// Stops the tween without completing it and forgets it.
void Kill(const Transform& transform);
// Transforms with an entry (diagnostics; entries of destroyed transforms go
// at the next registration once the table has doubled).
size_t RegisteredCount();

}  // namespace qm::TweenUtil
