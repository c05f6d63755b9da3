// The base of every popup view: the scene component a popup state takes from
// the popup pool at each opening and gives back at each closing. It keeps the
// popup's model while open, plays the opening animation and sound, and draws
// the model in OnRefresh. A template that names a closing clip of the same
// player (and its sound) plays it as the view goes back; the popup has left
// its chain by then, so the view takes no touch while it plays.
// UIBasePopupView<> is the untyped base.
#pragma once

#include <functional>
#include <string>

#include "app/animation_player.h"
#include "engine/assets/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "ui/ui_path.h"
#include "ui/ui_sound.h"

namespace qm {

template <class T = void>
class UIBasePopupView;

template <>
class UIBasePopupView<void> : public Component {
 public:
  Ref<AnimationPlayer> OpenAnimation;
  std::string OpenSoundName;
  std::string CloseClip;  // a clip of OpenAnimation's player; empty: the view goes at once
  std::string CloseSoundName;

  // Plays the closing clip and its sound, then `done` once; false (and
  // nothing played) when the view has no closing clip or is not shown.
  bool PlayClose(std::function<void()> done);

 protected:
  // Before the opening animation, at every opening: the player bound for
  // this use of the pooled view (a use from the pool is a new life, which
  // empties references to its own object), its opening clip, touches let in.
  void PrepareOpen();
  void BindOpenAnimation();
  std::string openAnimationPath_;

 private:
  std::string openClip_;
};

template <class T>
class UIBasePopupView : public UIBasePopupView<void> {
 public:
  // The popup's model, owned by its state; set while the view is entered.
  T* Model = nullptr;

  virtual void OnEnter(T& model) {
    Model = &model;
    PrepareOpen();
    if (AnimationPlayer* animation = OpenAnimation.Get()) {
      // The player is in the view's own tree; it stops when the view is put away.
      animation->OnPlay([this] { OnEnterComplete(); });
    } else {
      OnEnterComplete();
    }
    PlayUISound(OpenSoundName);
  }
  virtual void OnExit() {}
  virtual void OnRefresh() = 0;
  // After the opening animation ended (at once without one).
  virtual void OnEnterComplete() {}
  bool IsPlaying() const {
    AnimationPlayer* animation = OpenAnimation.Get();
    return animation && animation->IsPlaying();
  }

  // "OpenAnimation" (path to an AnimationPlayer), "OpenSoundName",
  // "CloseClip" (a clip of that player), "CloseSoundName".
  bool LoadFields(const Fields& fields) override {
    openAnimationPath_ = fields.String("OpenAnimation");
    OpenSoundName = fields.String("OpenSoundName");
    CloseClip = fields.String("CloseClip");
    CloseSoundName = fields.String("CloseSoundName");
    return fields.ok();
  }

 protected:
  void Awake() override { BindOpenAnimation(); }
};

}  // namespace qm
