/*
 * Switches one player between a popup's opening and closing clips and blocks touches while the
 * closing one plays. PrepareOpen undoes what PlayClose changed, so a reused view opens with its
 * own clip and takes touches again.
 */
#include "ui/ui_base_popup_view.h"

#include "engine/animation/clip_player.h"
#include "engine/ui/canvas_group.h"

namespace qm {
namespace {

// The popup's own group: touches are shut out while it closes.
void LetTouchesIn(Component& view, bool in) {
  if (CanvasGroup* group = view.gameObject().GetComponent<CanvasGroup>()) {
    group->SetBlocksRaycasts(in);
    group->SetInteractable(in);
  }
}

}  // namespace

void UIBasePopupView<void>::BindOpenAnimation() {
  if (!openAnimationPath_.empty()) OpenAnimation = BindPath<AnimationPlayer>(*this, openAnimationPath_, "OpenAnimation");
  // The opening clip's name is recorded only once: on a later bind the player may still hold the
  // closing clip.
  if (AnimationPlayer* animation = OpenAnimation.Get())
    if (ClipPlayer* clips = animation->animation(); clips && openClip_.empty()) openClip_ = clips->clipName();
}

void UIBasePopupView<void>::PrepareOpen() {
  if (!OpenAnimation) BindOpenAnimation();
  LetTouchesIn(*this, true);
  if (CloseClip.empty() || openClip_.empty()) return;
  if (AnimationPlayer* animation = OpenAnimation.Get()) animation->SetClip(openClip_);
}

bool UIBasePopupView<void>::PlayClose(std::function<void()> done) {
  AnimationPlayer* animation = OpenAnimation.Get();
  ClipPlayer* clips = animation ? animation->animation() : nullptr;
  // All checks come before any change, so a false result leaves touches as they were and `done`
  // uncalled.
  if (CloseClip.empty() || !clips || !clips->HasClip(CloseClip) || !gameObject().activeInHierarchy()) return false;
  LetTouchesIn(*this, false);
  animation->SetClip(CloseClip);
  animation->OnPlay(std::move(done));
  PlayUISound(CloseSoundName);
  return true;
}

}  // namespace qm
