/*
 * A use runs from Initialize through the setters to OnPlay and Play, then through an optional
 * pop-out and start animation to the flight, and finishes in End. Two flags record whether the
 * pop-out and the animation are over, and StartCheck, called whenever either may have changed,
 * opens the flight once. The pop-out and the flight are scheduler routines owned by the object, on
 * unscaled time, and they take their step from FrameTime. Subclasses shape the movement by
 * overriding the move and scale hooks that the flight calls.
 */
#include "app/effect_mover.h"

#include <algorithm>

#include "app/animation_player.h"
#include "app/base_effect.h"
#include "app/pool_manager.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "foundation/util_chance.h"
#include "engine/core/random.h"

namespace qm {
namespace {

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

BaseEffect* BaseEffectMover::effect() const { return gameObject().GetComponentInChildren<BaseEffect>(true); }
AnimationPlayer* BaseEffectMover::startAnimaion() const {
  return gameObject().GetComponentInChildren<AnimationPlayer>(true);
}

Vector2 BaseEffectMover::StartPosition() const {
  if (Transform* t = start_.Get()) return {t->position().x, t->position().y};
  return startPosition;
}

Vector2 BaseEffectMover::TargetPosition() const {
  if (Transform* t = target_.Get()) return {t->position().x, t->position().y};
  return targetPosition;
}

// Clears what an earlier use of this pooled copy left behind. The zero pop point means no pop-out,
// and both flags begin as true so that a stage that isn't used never holds up the flight.
void BaseEffectMover::Initialize() {
  onComplete = nullptr;
  start_.Reset();
  target_.Reset();
  startPosition = targetPosition = startMovePopPosition = {};
  isStartMoveEnd = isAnimationEnd = true;
  startScale = endScale = 1;
}

BaseEffectMover& BaseEffectMover::SetStart(Transform& start) {
  start_ = start;
  return *this;
}
BaseEffectMover& BaseEffectMover::SetStart(Vector2 point) {
  startPosition = point;
  return *this;
}
BaseEffectMover& BaseEffectMover::SetTarget(Transform& target) {
  target_ = target;
  return *this;
}
BaseEffectMover& BaseEffectMover::SetTarget(Vector2 point) {
  targetPosition = point;
  return *this;
}

BaseEffectMover& BaseEffectMover::SetStartMove(float popRange, float mass, float popDuration) {
  // Only x and y of a random point in the unit sphere are used, which keeps the result within
  // popRange. From start (2, 3) with range 1.5, a draw of (0.4, -0.2) gives (2.6, 2.7). The start
  // point must be set before this call.
  Vector3 r = Util::Rng(RandomStream::Cosmetic).InsideUnitSphere();
  startMovePopPosition = startPosition + Vector2{r.x, r.y} * popRange;
  startMoveDuration = popDuration;
  startMoveMass = mass;
  return *this;
}

BaseEffectMover& BaseEffectMover::SetScale(float start, float end) {
  startScale = start;
  endScale = end;
  return *this;
}

BaseEffectMover& BaseEffectMover::OnComplete(std::function<void()> complete, bool isComplete) {
  // Passing false clears the callback, so arrival is then silent.
  onComplete = isComplete ? std::move(complete) : nullptr;
  return *this;
}

BaseEffectMover& BaseEffectMover::OnPlay(float delay) {
  if (delay <= 0) {
    Play(onComplete);
    return *this;
  }
  gameObject().SetActive(false);
  // Not owned by the hidden mover (its tasks end while it is inactive); it
  // checks the copy is still this use and still taken from its pool.
  Ref<BaseEffectMover> use(this);
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  Engine::Get().tasks().After(
      delay,
      [use] {
        BaseEffectMover* mover = use.Get();
        if (!mover) return;
        GameObject& object = mover->gameObject();
        Pool* pool = PoolManager::EffectPool();
        // A copy already back in the pool must stay hidden. A mover whose name the pool doesn't
        // hold passes this test and plays.
        if (pool && pool->IsContains(object.name()) && !pool->IsSpawned(object)) return;
        object.SetActive(true);
        mover->Play(mover->onComplete);
      },
      options);
  return *this;
}

float BaseEffectMover::FrameTime() {
  const Time& time = Engine::Get().time();
  // At time scale 0.5 a real frame of 0.02 s counts as 0.01 s; at 0 it counts as the full 0.02 s.
  return float(time.timeScale <= 0 ? time.unscaledDeltaTime : time.deltaTime);
}

void BaseEffectMover::PlaceAt(Vector2 point) { transform().SetPosition({point.x, point.y, 0}); }
void BaseEffectMover::SetUniformScale(float scale) { transform().SetLocalScale({scale, scale, scale}); }

TaskOptions BaseEffectMover::BoundTask() const {
  TaskOptions options;
  // Unscaled, so the routine keeps ticking while the game is paused; slow motion comes back in
  // through FrameTime.
  options.segment = TaskSegment::Unscaled;
  options.owner = &gameObject();
  return options;
}

void BaseEffectMover::Play(std::function<void()> endAction) {
  elapsedTime = 0;
  flying_ = false;
  onComplete = std::move(endAction);
  if (BaseEffect* e = effect()) e->Play();
  PlaceAt(StartPosition());
  SetUniformScale(startScale);
  if (startMovePopPosition != Vector2{}) {
    isStartMoveEnd = false;
    StartPopOut();
  }
  if (AnimationPlayer* animation = startAnimaion()) {
    // The start animation's end opens the flight when there is no pop-out
    // to do it.
    isAnimationEnd = false;
    animation->OnPlay([this] {
      isAnimationEnd = true;
      StartCheck();
    });
  }
  // Opens the flight at once when there is neither a pop-out nor a start animation; otherwise a
  // flag is still false and this does nothing.
  StartCheck();
}

void BaseEffectMover::StartPopOut() {
  // Bound to the mover, so a copy returned or taken again meanwhile is left alone.
  struct Pop {
    float t = 0, rise = 0, fall = 0;
    Vector2 from, point;
  };
  // Shared by the steps below, which run long after this function has returned.
  auto pop = std::make_shared<Pop>();
  pop->rise = startMoveDuration;
  if (startMoveMass > 0) {
    // With mass, 80% of the time goes to the rise and 20% to the fall: 0.5 s becomes 0.4 s and 0.1
    // s. Without mass the fall is 0 and its step passes straight on.
    pop->rise = 0.8f * startMoveDuration;
    pop->fall = 0.2f * startMoveDuration;
  }
  pop->from = startPosition;
  pop->point = startMovePopPosition;
  Routine routine;
  routine.Then([this, pop] {
           if (pop->t >= pop->rise) return Wait::Next();
           float dt = FrameTime();
           pop->t += dt;
           // The goal itself sinks while the mover eases towards it, which bends the path. Halfway
           // through the rise OutCubic gives k = 0.875, so most of the distance is covered early.
           pop->point.y -= startMoveMass * dt;
           float k = EvaluateEase(Ease::OutCubic, pop->rise > 0 ? pop->t / pop->rise : 1.0f);
           PlaceAt(Lerp(pop->from, pop->point, k));
           return Wait::Frame().Again();
         })
      .Then([pop] {
        pop->t = 0;
        return Wait::Next();
      })
      .Then([this, pop] {
        if (pop->t >= pop->fall) return Wait::Next();
        float dt = FrameTime();
        pop->t += dt;
        Vector3 p = transform().position();
        PlaceAt({p.x, p.y - startMoveMass * dt});
        return Wait::Frame().Again();
      })
      .Do([this] {
        isStartMoveEnd = true;
        // The pop-out's end also counts as the animation's end, so a longer start animation
        // doesn't hold back the flight. Its later callback is turned away by flying_.
        isAnimationEnd = true;
        StartCheck();
      });
  Engine::Get().tasks().Start(std::move(routine), BoundTask());
}

void BaseEffectMover::StartCheck() {
  if (!isStartMoveEnd || !isAnimationEnd || flying_) return;
  flying_ = true;
  // Ends the tasks this object owns, the pop-out among them, so the flight must be started after
  // this call or it would be stopped too.
  Engine::Get().tasks().StopOwner(gameObject());
  elapsedTime = 0;
  Routine flight;
  flight.Then([this] { return Wait::Seconds(moveDelay); })
      .Do([this] { OnEnterMove(); })
      .Then([this] {
        // Tested before the step, so the last position is shown for a frame before End. With
        // duration 0.5 and frames of 0.25 s the mover updates at 0.25 and 0.5, then ends on the
        // next frame. A duration of zero ends without any update.
        if (elapsedTime >= duration) {
          End();
          return Wait::Done();
        }
        elapsedTime += FrameTime();
        OnUpdateMove();
        OnUpdateScale();
        return Wait::Frame().Again();
      });
  Engine::Get().tasks().Start(std::move(flight), BoundTask());
}

void BaseEffectMover::OnUpdateScale() { SetUniformScale(Lerp(startScale, endScale, std::clamp(Progress(), 0.0f, 1.0f))); }

void BaseEffectMover::End() {
  if (Pool* pool = PoolManager::EffectPool()) pool->Despawn(*this);
  if (onComplete) {
    // The callback is moved out and the field cleared before the call, because the copy is already
    // back in the pool and the callback may take it again and set a new one.
    std::function<void()> complete = std::move(onComplete);
    onComplete = nullptr;
    complete();
  }
}

bool BaseEffectMover::LoadFields(const Fields& fields) {
  duration = fields.Float("duration", duration);
  moveDelay = fields.Float("moveDelay", moveDelay);
  return fields.ok();
}

void EffectMoverEase::OnEnterMove() {
  Vector3 p = transform().position();
  // Read after the pop-out and the move delay, so the flight leaves from where the mover now
  // stands, not from its original start.
  _startPosition = {p.x, p.y};
}

void EffectMoverEase::OnUpdateMove() {
  // Progress can pass 1 on the last step, for example 0.6 / 0.5 = 1.2, and is clamped so the mover
  // lands on the target. The target is read anew on each update; with InQuad at half time k is
  // 0.25, a quarter of the way.
  float k = EvaluateEase(easyType, std::clamp(Progress(), 0.0f, 1.0f));
  PlaceAt(Lerp(_startPosition, TargetPosition(), k));
}

void EffectMoverEase::OnUpdateScale() {
  // The same curve as the movement, where the base class scales linearly, so size and position
  // stay in step.
  float k = EvaluateEase(easyType, std::clamp(Progress(), 0.0f, 1.0f));
  SetUniformScale(Lerp(startScale, endScale, k));
}

bool EffectMoverEase::LoadFields(const Fields& fields) {
  if (fields.Has("easyType")) {
    std::string name = fields.String("easyType");
    if (auto parsed = ParseEase(name)) easyType = *parsed;
    else fields.Error("easyType", "unknown ease '" + name + "'");
  }
  return BaseEffectMover::LoadFields(fields);
}

}  // namespace qm
