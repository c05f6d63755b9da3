/*
 * Builds a full-screen canvas in code, plays one clip on it and tells the opener whether it was
 * watched to the end. Every way out meets in End: the clip's end passes true, while the close
 * button and the back key pass false through Close. The first one sets done_, and later ones are
 * ignored, so the opener hears one answer. The root object outlives scene changes and is destroyed
 * by End, so the reference Open returns must not be used after that.
 */
#include "services/rewarded_video_overlay.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_player.h"

namespace qm {
namespace {

constexpr int kSortingOrder = 30000;  // above every screen and popup

// The object is created with a RectTransform as its transform, which is what makes the static_cast
// valid.
RectTransform& Child(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 position, Vector2 size) {
  GameObject& object = Engine::Get().world().CreateObject(name, &parent.transform(), std::make_unique<RectTransform>());
  auto& rect = static_cast<RectTransform&>(object.transform());
  rect.SetPlacement(anchorMin, anchorMax, position, size);
  return rect;
}

}  // namespace

RewardedVideoOverlay& RewardedVideoOverlay::Open(const std::string& clip, std::function<void(bool watched)> ended) {
  Engine& engine = Engine::Get();
  GameObject& root = engine.world().CreateObject("RewardedVideoOverlay", nullptr, std::make_unique<RectTransform>());
  engine.scenes().DontDestroyOnLoad(root);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  canvas.FitToScreen(engine.screenWidth(), engine.screenHeight(), {1080, 1920});

  // A dark screen that also catches every touch meant for what lies below.
  Child(root, "Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject().AddComponent<Image>().SetColor(
      Color::FromRgba8(8, 10, 16));
  // Stretched across the width with zero height at mid-screen; the height follows once the clip is
  // known.
  RectTransform& video = Child(root, "Video", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 0});
  RewardedVideoOverlay& overlay = root.AddComponent<RewardedVideoOverlay>();
  overlay.ended_ = std::move(ended);
  overlay.picture_ = &video.gameObject().AddComponent<RawImage>();
  overlay.player_ = &video.gameObject().AddComponent<VideoPlayer>();
  overlay.player_->SetClip(clip);
  // The full width at the clip's own proportions.
  if (const VideoClip* shown = overlay.player_->clip(); shown && shown->width > 0) {
    // Pixels divided by the scale factor give canvas units: 540 pixels at a scale of 0.5 are 1080
    // units, and a 1920x1080 clip then gets a height of 607.5. The lower bound of 0.01 prevents a
    // division by zero.
    const float width = float(engine.screenWidth()) / std::max(canvas.scaleFactor(), 0.01f);
    video.SetSizeDelta({0, width * float(shown->height) / float(shown->width)});
  }
  // Set before Play, so the end of even a very short clip is heard.
  overlay.player_->loopPointReached = [ref = Ref<RewardedVideoOverlay>(overlay)] {
    if (RewardedVideoOverlay* o = ref.Get()) o->End(true);
  };
  overlay.player_->Play();

  RectTransform& close = Child(root, "Close", {1, 1}, {1, 1}, {-70, -70}, {96, 96});
  close.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(236, 238, 244, 220));
  Button& button = close.gameObject().AddComponent<Button>();
  button.onClick().AddListener([ref = Ref<RewardedVideoOverlay>(overlay)] {
    if (RewardedVideoOverlay* o = ref.Get()) o->Close();
  });
  RectTransform& mark = Child(close.gameObject(), "X", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Label& label = mark.gameObject().AddComponent<Label>();
  label.SetText("X");
  label.SetFontSize(56);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetColor(Color::FromRgba8(24, 28, 40));
  return overlay;
}

void RewardedVideoOverlay::Close() { End(false); }

void RewardedVideoOverlay::Update() {
  if (done_) return;
  // Fetched again each frame, so a texture the player creates or replaces after Play still reaches
  // the picture.
  if (picture_ && player_) picture_->SetTexture(player_->texture());
  if (InputState* input = Engine::Get().FindService<InputState>(); input && input->backKeyDown()) Close();
}

void RewardedVideoOverlay::End(bool watched) {
  if (done_) return;
  done_ = true;
  if (player_) player_->Stop();
  if (picture_) picture_->SetTexture(nullptr);
  // The callback is moved to a local first because it is a member of the component being
  // destroyed. It runs last, when the overlay is already finished, so it may open another one.
  std::function<void(bool)> ended = std::move(ended_);
  Engine::Get().world().Destroy(gameObject());
  if (ended) ended(watched);
}

}  // namespace qm
