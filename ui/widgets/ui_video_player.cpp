/*
 * Drives a video player component and shows its output in a raw image. A play request goes
 * straight to a prepared player; otherwise a three-step task hides the image, waits for
 * preparation, hands over the texture and calls PlayVideo again. Stopping or disabling the widget
 * takes that texture off the image.
 */
#include "ui/widgets/ui_video_player.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"

namespace qm {

void UIVideoPlayer::SetClip(const std::string& clip) {
  if (qm::VideoPlayer* player = VideoPlayer.get()) player->SetClip(clip);
}

void UIVideoPlayer::PlayVideo() {
  qm::VideoPlayer* player = VideoPlayer.get();
  if (player && player->isPrepared()) {
    player->Play();
    return;
  }
  Ref<UIVideoPlayer> self(this);
  Routine prepare;
  prepare.Then([self] {
    UIVideoPlayer* widget = self.Get();
    if (!widget) return Wait::Done();
    if (qm::RawImage* image = widget->RawImage.get()) image->SetColor(Color{0, 0, 0, 0});
    if (qm::VideoPlayer* p = widget->VideoPlayer.get()) p->Prepare();
    return Wait::Next();
  });
  // Asks again every frame until the player is prepared; a widget or player that has gone ends the
  // task here.
  prepare.Then([self] {
    UIVideoPlayer* widget = self.Get();
    qm::VideoPlayer* p = widget ? widget->VideoPlayer.get() : nullptr;
    if (!p) return Wait::Done();
    return p->isPrepared() ? Wait::Next() : Wait::Frame().Again();
  });
  // The wait has just seen the player prepared, so this PlayVideo call takes the direct branch
  // instead of starting another task.
  prepare.Do([self] {
    UIVideoPlayer* widget = self.Get();
    qm::VideoPlayer* p = widget ? widget->VideoPlayer.get() : nullptr;
    if (!p) return;
    if (qm::RawImage* image = widget->RawImage.get()) {
      image->SetTexture(p->texture());
      image->SetColor(Color::White());
    }
    widget->PlayVideo();
  });
  TaskOptions options;
  // The object owns the task, which is what lets StopVideo end it through StopOwner.
  options.owner = &gameObject();
  Engine::Get().tasks().Start(std::move(prepare), options);
}

void UIVideoPlayer::StopVideo() {
  qm::VideoPlayer* player = VideoPlayer.get();
  if (!player || !player->isPrepared()) return;
  Engine::Get().tasks().StopOwner(gameObject());
  player->Stop();
  ReleaseFrame();
}

void UIVideoPlayer::ReleaseFrame() {
  // A stopped player frees its frame: the image must not draw it any more.
  if (qm::RawImage* image = RawImage.get()) image->SetTexture(nullptr);
}

void UIVideoPlayer::OnDisable() { ReleaseFrame(); }

bool UIVideoPlayer::LoadFields(const Fields& fields) {
  ReadSlot(fields, "RawImage", RawImage);
  ReadSlot(fields, "VideoPlayer", VideoPlayer);
  isLoop = fields.Bool("isLoop", isLoop);
  return fields.ok();
}

void UIVideoPlayer::Awake() {
  UIWidget::Awake();
  if (!RawImage) RawImage.Set(gameObject().GetComponent<qm::RawImage>());
  if (!VideoPlayer) VideoPlayer.Set(gameObject().GetComponent<qm::VideoPlayer>());
}

// The loop flag is copied once, so changing isLoop after Start does not reach the player.
void UIVideoPlayer::Start() {
  if (qm::VideoPlayer* player = VideoPlayer.get()) player->isLooping = isLoop;
}

}  // namespace qm
