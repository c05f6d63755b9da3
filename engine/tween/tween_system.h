// The engine service that owns every live tween and advances them once per
// frame (after the components' Update). Game code makes tweens here and keeps
// the returned handles: engine.Service<TweenSystem>().MoveLocal(t, to, 0.3f).
//
// Rules:
// - A new tween plays at once (Pause() it to hold it) and first advances on
//   the frame after it was made; Restart counts as a new start.
// - Start values are read from the target when the delay is over, unless
//   given (FromTo, Number, Count, ChangeStartValue).
// - Scaled tweens stand still at time scale 0; unscaled ones run on real time.
// - Per update: value, OnUpdate, then (at the end) OnComplete and the auto-kill.
// - A tween whose target object or component is gone dies without callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"

namespace qm {

class Transform;

class TweenSystem : public EngineSystem {
 public:
  TweenSystem();  // for the current engine
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Any property through a getter and setter: T is float, double, int,
  // Vector2, Vector3 or Color. With a target the tween belongs to it.
  template <class T>
  TweenOf<T> To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
  template <class T>
  TweenOf<T> To(const Component& target, std::function<T()> getter, std::function<void(T)> setter, T end,
                float duration);
  // From a given start, reporting each value (shader values, volumes, fills).
  template <class T>
  TweenOf<T> FromTo(T start, T end, float duration, std::function<void(T)> setter);
  TweenOf<float> Number(float from, float to, float duration, std::function<void(float)> onValue) {
    return FromTo<float>(from, to, duration, std::move(onValue));
  }
  TweenOf<double> Number(double from, double to, float duration, std::function<void(double)> onValue) {
    return FromTo<double>(from, to, duration, std::move(onValue));
  }
  // Whole numbers, rounded half away from zero (count-ups of gold, trophies).
  TweenOf<int> Count(int from, int to, float duration, std::function<void(int)> onValue) {
    return FromTo<int>(from, to, duration, std::move(onValue));
  }

  // Transforms (the tween's target is the transform).
  TweenOf<Vector3> Move(Transform& transform, Vector3 end, float duration);       // world position
  TweenOf<Vector3> MoveLocal(Transform& transform, Vector3 end, float duration);  // local position
  TweenOf<Vector3> Scale(Transform& transform, Vector3 end, float duration);      // local scale
  TweenOf<Vector3> Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3{end, end, end}, duration);
  }
  TweenOf<float> ScaleX(Transform& transform, float end, float duration);
  // Euler angles in degrees, each axis turning the short way round.
  TweenOf<Vector3> Rotate(Transform& transform, Vector3 endEuler, float duration);
  TweenOf<Vector3> RotateLocal(Transform& transform, Vector3 endEuler, float duration);

  // Colour and alpha of any coloured thing (sprites, images, labels).
  TweenOf<Color> ColorTo(const Component& target, std::function<Color()> getter, std::function<void(Color)> setter,
                         Color end, float duration) {
    return To<Color>(target, std::move(getter), std::move(setter), end, duration);
  }
  // Only the alpha channel moves; the colour is read fresh at every update.
  TweenOf<float> Fade(const Component& target, std::function<Color()> getter, std::function<void(Color)> setter,
                      float endAlpha, float duration);

  // Shakes of the local position (x-y plane) and the local rotation. Strength
  // is the largest offset per axis, in units or degrees.
  Tween ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
  Tween ShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true) {
    return ShakePosition(transform, duration, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
  }
  Tween ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

  // Each returns how many tweens it killed. Completing runs end values and
  // OnComplete first (endless loops are killed without).
  int Kill(const TweenId& id, bool complete = false);
  int KillTarget(const GameObject& target, bool complete = false);  // the object and all its components
  int KillTarget(const Component& target, bool complete = false);   // that component only
  int KillAll(bool complete = false);
  std::vector<Tween> FindById(const TweenId& id) const;
  std::vector<Tween> FindByTarget(const GameObject& target) const;
  // Live tweens, killed ones excluded.
  size_t activeCount() const;

  void OnUpdate(Engine& engine) override;

  // Used by handles.
  uint32_t serial() const { return serial_; }
  TweenCore* Find(const TweenRef& ref) const;
  void Kill(TweenCore& core, bool complete);
  void Complete(TweenCore& core);
  void Restart(TweenCore& core, bool includeDelay);
  void SetTarget(TweenCore& core, const GameObject& object, uint64_t componentSerial);
  void SetId(TweenCore& core, TweenId id);

 private:
  struct Slot {
    std::unique_ptr<TweenCore> core;
    uint32_t generation = 1;
    uint64_t sequence = 0;  // creation order, which kills and finds keep
  };
  struct IdHash {
    size_t operator()(const TweenId& id) const { return id.Hash(); }
  };
  // A hit kills a unit's tweens by id and by target, many times a frame in a
  // crowd: both are looked up in indexes of slots rather than by visiting
  // every tween.
  using SlotList = std::vector<uint32_t>;
  static uint64_t ObjectKey(ObjectHandle h) { return uint64_t(h.index) << 32 | h.generation; }
  void Index(uint32_t slot);
  void Unindex(uint32_t slot);
  // The listed slots in creation order, for kills that call back into the system.
  std::vector<uint32_t> InCreationOrder(const SlotList& slots) const;

  TweenRef Add(std::unique_ptr<TweenCore> core);
  void Advance(TweenCore& core, double delta);
  void EnsureStarted(TweenCore& core);
  bool TargetAlive(const TweenCore& core) const;
  void Finish(TweenCore& core);  // OnComplete and the auto-kill
  void MarkKilled(TweenCore& core);
  void Collect();
  static void Call(TweenCore& core, std::function<void()> TweenCore::*callback);
  template <class Match>
  int KillWhere(Match match, bool complete);
  // Kills the tweens of `object` (of its component `serial` alone when not 0).
  int KillWhereTarget(ObjectHandle object, uint64_t serial, bool anyComponent, bool complete);

  Engine* engine_;
  uint32_t serial_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> order_;     // live slots in creation order
  std::vector<uint32_t> freeSlots_;
  std::unordered_map<TweenId, SlotList, IdHash> byId_;
  std::unordered_map<uint64_t, SlotList> byObject_;
  uint64_t nextSequence_ = 0;
  bool hasKilled_ = false;
  int updating_ = 0;
};

}  // namespace qm
