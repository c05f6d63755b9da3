// The state of one live tween and how its value is written: kept by the
// TweenSystem, reached by handles. Not for game code.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace qm {

struct TweenTarget {
  ObjectHandle object;
  uint64_t component = 0;  // serial of the component, 0 for the object itself
  bool set = false;
};

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // What the tween's value is; void for shakes.
  virtual std::type_index valueType() const = 0;
  // Takes start values from the target: once, when the first delay is over.
  virtual void Startup() = 0;
  // Writes the value at eased progress `e` (0 start, 1 end; may overshoot).
  virtual void Apply(float e) = 0;

  double total() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : double(duration) * double(loops);
  }
  // Eased progress at the current position, loops and yo-yo applied.
  float EasedProgress() const {
    float t;
    int64_t loop;
    if (duration <= 0) {
      t = (complete || elapsed > 0) ? 1.0f : 0.0f;
      loop = complete && loops > 0 ? loops - 1 : 0;
    } else if (complete) {
      t = 1;
      loop = loops - 1;
    } else {
      double l = std::floor(elapsed / duration);
      loop = int64_t(l);
      t = float((elapsed - l * duration) / duration);
    }
    if (loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
    return curve ? curve->EvaluateNormalised(t) : EvaluateEase(ease, t);
  }

  // Settings.
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  std::shared_ptr<const AnimationCurve> curve;
  bool unscaled = false;
  bool autoKill = true;
  TweenId id;
  TweenTarget target;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  // State.
  double elapsed = 0;       // seconds after the delay, loops included
  double delayElapsed = 0;
  bool playing = true;
  bool backwards = false;
  bool started = false;     // Startup ran
  bool complete = false;
  bool killed = false;
  int64_t holdFrame = -1;   // a tween does not advance in the frame it was (re)started
  uint32_t slot = 0;        // where the system keeps it
};

// Component-wise helpers so one template serves every value type.
inline float TweenLerp(float a, float b, float e) { return a + (b - a) * e; }
inline double TweenLerp(double a, double b, float e) { return a + (b - a) * double(e); }
inline int TweenLerp(int a, int b, float e) { return int(std::lround(double(a) + double(b - a) * double(e))); }
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float e) { return {TweenLerp(a.x, b.x, e), TweenLerp(a.y, b.y, e)}; }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float e) {
  return {TweenLerp(a.x, b.x, e), TweenLerp(a.y, b.y, e), TweenLerp(a.z, b.z, e)};
}
inline Color TweenLerp(Color a, Color b, float e) {
  return {TweenLerp(a.r, b.r, e), TweenLerp(a.g, b.g, e), TweenLerp(a.b, b.b, e), TweenLerp(a.a, b.a, e)};
}

// Signed shortest turn from `a` to `b`, in degrees within [-180, 180).
inline float DeltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d >= 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

template <class T>
class ValueTween : public TweenCore {
 public:
  std::type_index valueType() const override { return typeid(T); }
  void Startup() override {
    if (!hasStart && getter) {
      start = getter();
      hasStart = true;
    }
  }
  void Apply(float e) override {
    if (!setter) return;
    if constexpr (std::is_same_v<T, Vector3>) {
      if (angles) {
        setter(Vector3{start.x + DeltaAngle(start.x, end.x) * e, start.y + DeltaAngle(start.y, end.y) * e,
                       start.z + DeltaAngle(start.z, end.z) * e});
        return;
      }
    }
    setter(TweenLerp(start, end, e));
  }

  T start{};
  T end{};
  bool hasStart = false;
  bool angles = false;  // Euler angles: turn the short way round
  std::function<T()> getter;
  std::function<void(T)> setter;
};

}  // namespace qm
