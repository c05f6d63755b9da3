// A pooled flight of one goods icon: an optional pop-out from its start,
// then a timed flight to a target point or object (followed while it moves)
// with a scale change, and an arrival callback. Flights follow slow motion
// but still move while the game is paused. Taken from "EffectPool" through
// EffectManager; the setters return the mover for chaining.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/tween/ease.h"

namespace qm {

class AnimationPlayer;
class BaseEffect;

class BaseEffectMover : public Component {
 public:
  std::function<void()> onComplete;   // run at arrival
  Vector2 startPosition;              // used when there is no start object
  Vector2 targetPosition;             // used when there is no target object
  float moveDelay = 0;                // seconds before the flight (template)
  bool isStartMoveEnd = true;
  bool isAnimationEnd = true;
  Vector2 startMovePopPosition;       // zero: no pop-out
  float startMoveDuration = 0;
  float startMoveMass = 0;            // units per second the pop point sinks
  float startScale = 1;
  float endScale = 1;
  float duration = 0.5f;              // seconds of the flight (template)
  float elapsedTime = 0;

  // The effect played when the flight starts, and the start animation: found
  // on the template's object and its children.
  BaseEffect* effect() const;
  AnimationPlayer* startAnimaion() const;

  // The start object's world point when it is set (and alive), else startPosition.
  Vector2 StartPosition() const;
  Vector2 TargetPosition() const;

  virtual void Initialize();
  BaseEffectMover& SetStart(Transform& start);
  BaseEffectMover& SetStart(Vector2 point);
  BaseEffectMover& SetTarget(Transform& target);
  BaseEffectMover& SetTarget(Vector2 point);
  // A pop point within `popRange` of the start point.
  BaseEffectMover& SetStartMove(float popRange, float mass, float popDuration);
  BaseEffectMover& SetScale(float start, float end);
  BaseEffectMover& OnComplete(std::function<void()> complete, bool isComplete);
  // Plays now, or hides and plays after `delay` seconds of real time.
  BaseEffectMover& OnPlay(float delay);

  virtual void Play(std::function<void()> endAction);
  virtual void OnEnterMove() {}
  virtual void OnUpdateMove() {}
  virtual void OnUpdateScale();
  // Back to "EffectPool", then the arrival callback once.
  virtual void End();

  // {"duration", "moveDelay"}
  bool LoadFields(const Fields& fields) override;

 protected:
  // The frame's game time, or real time while the game is paused.
  static float FrameTime();
  float Progress() const { return duration > 0 ? elapsedTime / duration : 1.0f; }
  void PlaceAt(Vector2 point);
  void SetUniformScale(float scale);

 private:
  void StartCheck();
  void StartPopOut();
  TaskOptions BoundTask() const;

  // Weak: a start or target object destroyed or respawned from its pool
  // leaves the flight on its last point fields.
  Ref<Transform> start_, target_;
  bool flying_ = false;  // the flight of this play has started
};

class EffectMoverEase : public BaseEffectMover {
 public:
  Ease easyType = Ease::InQuad;
  Vector2 _startPosition;

  void OnEnterMove() override;
  void OnUpdateMove() override;
  void OnUpdateScale() override;
  // {"easyType": "InQuad", plus the mover's}
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
