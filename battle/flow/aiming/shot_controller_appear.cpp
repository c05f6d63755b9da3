/*
 * Plays a slot's appear clip around a mounted actor and reports arrival and completion through two
 * callbacks. OnPlay mounts the actor, stores the callbacks, restarts the clip and starts a
 * per-frame watcher task. Clip events come in through ReceiveMessage, sent by StepUnscaled in
 * real-time mode. The task handle identifies the current watch, and a changed handle tells
 * StepUnscaled that an event has ended or replaced it.
 */
#include "battle/flow/aiming/shot_controller_appear.h"

#include "battle/units/game_actor.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace qm {

bool ShotControllerAppear::LoadFields(const Fields& fields) {
  IsUnscaledTimeMode = fields.Bool("unscaled", false);
  offsetPath_ = fields.String("offset", "Offset");
  return true;
}

void ShotControllerAppear::Awake() { Bind(); }

// Fills only empty references, so it can run again from OnEnter. A template without the mount
// child gets one created under the configured name.
void ShotControllerAppear::Bind() {
  if (!animation) animation = gameObject().GetComponent<ClipPlayer>();
  if (!Offset) {
    Transform* mount = transform().Find(offsetPath_);
    if (!mount) {
      GameObject& object = gameObject().world().CreateObject(offsetPath_);
      object.transform().SetParent(&transform(), false);
      mount = &object.transform();
    }
    Offset = mount;
  }
}

// The watcher captures this object, so it must not run on after the component is destroyed.
void ShotControllerAppear::OnDestroy() { Engine::Get().tasks().Stop(handle); }

void ShotControllerAppear::OnEnter(GameActor* actor) {
  Bind();
  Transform* mount = Offset.Get();
  if (!actor || !mount) return;
  if (GameActorView* view = actor->ActorView()) {
    Vector2 floor = view->FloorPoint();
    float scaleY = view->transform().localScale().y;
    // The mount moves opposite to the scaled floor point. With a floor point of (0, -0.5) and
    // scale 1.3 it goes to (0, 0.65), which brings the feet to the slot's origin.
    mount->SetLocalPosition({-floor.x * scaleY, -floor.y * scaleY, 0});
  }
  actor->transform().SetParent(mount, true);
  // Zeroed after parenting, because the local position is relative to the new parent.
  actor->SetLocalPosition({});
}

void ShotControllerAppear::OnPlay(GameActor* actor, std::function<void()> onArrival,
                                  std::function<void()> onCompleteCallback) {
  OnEnter(actor);
  // Stored before the clip starts, so an early event already finds its callbacks.
  onAlivaling = std::move(onArrival);
  onComplete = std::move(onCompleteCallback);
  TaskScheduler& tasks = Engine::Get().tasks();
  // A replay drops the earlier watcher first, so two of them cannot step the same clip.
  tasks.Stop(handle);
  ClipPlayer* clip = animation.Get();
  if (clip) {
    clip->Stop();
    clip->Play();
    // Held still for the engine; the watcher moves it on real time.
    if (IsUnscaledTimeMode)
      if (ClipState* state = clip->currentState()) state->SetSpeed(0);
  }
  TaskOptions options;
  options.segment = IsUnscaledTimeMode ? TaskSegment::Unscaled : TaskSegment::Scaled;
  options.owner = &gameObject();
  handle = tasks.StartLoop(
      [this]() {
        ClipPlayer* player = animation.Get();
        if (IsUnscaledTimeMode && player && player->isPlaying() && StepUnscaled()) return Wait::Frame();
        // A missing clip player counts as a finished clip, so completion is still reported and the
        // card is not stuck in the slot.
        if (!player || !player->isPlaying()) {
          CallAnim_End();
          return Wait::Done();
        }
        return Wait::Frame();
      },
      options);
}

// Returns true while the clip has time left and the same watch is running.
bool ShotControllerAppear::StepUnscaled() {
  ClipPlayer* player = animation.Get();
  ClipState* state = player ? player->currentState() : nullptr;
  if (!state) return false;
  float from = state->time();
  float to = from + float(Engine::Get().time().unscaledDeltaTime);
  const AnimationClip& clip = state->clip();
  // Clamped to land exactly on the end: at 0.95 of a 1.0 clip, a 0.1 frame gives 1.0 and marks the
  // clip as ended.
  if (to >= clip.length) to = clip.length;
  state->SetTime(to);
  player->Sample();
  const bool ended = to >= clip.length;
  TaskHandle running = handle;
  for (const ClipEvent& e : clip.events) {
    // An event exactly at the old time belongs to the previous step. Going from 0.40 to 0.45 sends
    // an event at 0.42 but not one at 0.40.
    if (e.time <= from || e.time > to + kClipTimeSlack) continue;
    gameObject().SendMessage(e.function, e.argument, e.requireReceiver);
    if (!(handle == running)) break;  // an event ended the watch
  }
  if (ended) player->Stop();
  return !ended && handle == running;
}

void ShotControllerAppear::CallAnim_Arrivaling() {
  // Emptied before the call, so a second arrival event does nothing.
  std::function<void()> arrival = std::move(onAlivaling);
  onAlivaling = nullptr;
  if (arrival) arrival();
}

void ShotControllerAppear::CallAnim_End() {
  if (handle.valid()) {
    Engine::Get().tasks().Stop(handle);
    // Clearing the handle is what StepUnscaled notices when an end event fires in the middle of
    // its loop.
    handle = {};
  }
  if (onComplete) onComplete();
}

bool ShotControllerAppear::ReceiveMessage(std::string_view function, std::string_view) {
  if (function == "CallAnim_Arrivaling") {
    CallAnim_Arrivaling();
    return true;
  }
  if (function == "CallAnim_End") {
    CallAnim_End();
    return true;
  }
  return false;
}

}  // namespace qm
