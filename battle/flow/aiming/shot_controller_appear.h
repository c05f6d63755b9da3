// The appear animation of a sling slot: the new card's actor is hung on the
// animated mount and the slot's appear clip plays; the clip's arrival event
// (CallAnim_Arrivaling) lets the slot draw its band, and the clip's end
// (CallAnim_End, from its end event or from the watcher when the clip stops)
// hands the card to its shot controller. In real-time mode the watcher steps
// the clip on real time itself, firing its events at their clip times, so the
// card arrives at its pace while an aim slows the game down.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"

namespace qm {

class ClipPlayer;
class GameActor;

class ShotControllerAppear : public Component {
 public:
  Ref<ClipPlayer> animation;
  bool IsUnscaledTimeMode = false;
  TaskHandle handle;
  Ref<Transform> Offset;
  std::function<void()> onAlivaling;
  std::function<void()> onComplete;

  // Hangs the actor on the mount with its floor point on the mount's origin.
  void OnEnter(GameActor* actor);
  void OnPlay(GameActor* actor, std::function<void()> onArrival, std::function<void()> onCompleteCallback);
  // Runs the arrival callback once.
  void CallAnim_Arrivaling();
  // Stops the watcher and runs the completion callback.
  void CallAnim_End();

  bool ReceiveMessage(std::string_view function, std::string_view argument) override;
  // {"unscaled": bool, "offset": "child path of the mount" ("Offset")}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind();
  // One real-time step of the clip: its time, the events passed over, the pose.
  bool StepUnscaled();
  std::string offsetPath_ = "Offset";
};

}  // namespace qm
