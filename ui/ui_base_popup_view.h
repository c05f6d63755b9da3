// The base of every popup view: the scene component a popup state takes from
// the popup pool at each opening and gives back at each closing. It keeps the
// popup's model while open, plays the opening animation and sound, and draws
// the model in OnRefresh. UIBasePopupView<> is the untyped base.
#pragma once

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
class UIBasePopupView<void> : public Component {};

template <class T>
class UIBasePopupView : public UIBasePopupView<void> {
 public:
  // The popup's model, owned by its state; set while the view is entered.
  T* Model = nullptr;
  Ref<AnimationPlayer> OpenAnimation;
  std::string OpenSoundName;

  virtual void OnEnter(T& model) {
    Model = &model;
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

  // "OpenAnimation" (path to an AnimationPlayer), "OpenSoundName".
  bool LoadFields(const Fields& fields) override {
    openAnimationPath_ = fields.String("OpenAnimation");
    OpenSoundName = fields.String("OpenSoundName");
    return fields.ok();
  }

 protected:
  void Awake() override {
    if (!openAnimationPath_.empty()) OpenAnimation = BindPath<AnimationPlayer>(*this, openAnimationPath_, "OpenAnimation");
  }

 private:
  std::string openAnimationPath_;
};

}  // namespace qm
