// The state-machine animator of battle units, the portal and turrets: named
// states from a controller in the clip tables, cross-fades between them, a
// speed factor, and clip replacements by name (an override set) so one
// controller serves units with different attack clips.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip.h"
#include "engine/animation/property_binding.h"
#include "engine/core/object.h"

namespace qm {

class AnimationSystem;

// What the current state of a layer looks like.
struct AnimatorStateInfo {
  int32_t nameHash = 0;
  float length = 0;          // seconds of the state's clip (the animator speed not counted)
  float normalizedTime = 0;  // time / length; keeps growing past 1 (loops counted in the whole part)
  bool loop = false;
  bool IsName(std::string_view name) const { return StateNameHash(name) == nameHash; }
};

// Replacement clips by the name of the clip they replace.
class ClipOverrides {
 public:
  void Set(std::string originalClip, ClipRef replacement);
  // Null when the clip is not replaced.
  ClipRef Find(std::string_view originalClip) const;
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<std::pair<std::string, ClipRef>> entries_;
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // A controller of the clip tables; an unknown name is logged once and gives
  // a controller without states. Enters the default state (at once when
  // active, else when enabled).
  void SetController(std::string_view name);
  void SetController(ControllerRef controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Replaces clips by name from now on; the current state switches at once.
  void SetOverrides(ClipOverrides overrides);
  const ClipOverrides& overrides() const { return overrides_; }
  // The controller's clips, each once in state order, with the overrides applied.
  std::vector<ClipRef> clips() const;

  // Enters `state` at once, at `normalizedTime` of its length. Only layer 0
  // exists (-1 means "the layer holding the state"). A state the controller
  // lacks is logged once and plays as an empty state of length 0.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  // Enters `state` while the current one fades out over `normalizedDuration`
  // of the current state's length. The new state is current at once: its
  // length and name are what GetCurrentAnimatorStateInfo reports.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTime = 0);

  // Play-rate factor of every state (and of the fades).
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // The clip the current state plays (overrides applied); null before any state.
  const AnimationClip* currentClip() const { return current_.clip.get(); }

  // {"controller": "name", "speed": 1}
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;
  struct Playing {
    std::string name;
    int32_t nameHash = 0;
    std::string clipKey;
    ClipRef clip;
    bool loop = false;
    double time = 0;
    EventCursor cursor;
    std::vector<ChannelBinding> bindings;
    uint32_t serial = 0;  // grows with every state entered, so event dispatch notices a switch
  };

  // One pass: scaled seconds `delta`; events only when `fireEvents`.
  void Advance(double delta, bool fireEvents);
  bool Enter(std::string_view state, int layer, float normalizedTime, const char* call);
  ClipRef ResolveClip(const std::string& clipKey) const;
  void Bind(Playing& p);
  void WriteCurrentPose();

  AnimationSystem* system_ = nullptr;  // while registered
  ControllerRef controller_;
  ClipOverrides overrides_;
  float speed_ = 1;
  Playing current_;
  Playing previous_;  // fading out
  std::vector<int> blendMap_;
  double fadeDuration_ = 0;
  double fadeElapsed_ = 0;
  bool fading_ = false;
  bool hasState_ = false;
  bool dirty_ = false;
  uint32_t entries_ = 0;
};

}  // namespace qm
