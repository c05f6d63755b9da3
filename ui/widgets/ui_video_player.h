// Plays a video clip into an image of a screen (the card preview), keeping
// the image transparent until the clip's first frame is ready.
#pragma once

#include <string>

#include "engine/ui/raw_image.h"
#include "engine/video/video_player.h"
#include "ui/widgets/widget.h"

namespace qm {

class UIVideoPlayer : public UIWidget {
 public:
  Slot<qm::RawImage> RawImage;
  Slot<qm::VideoPlayer> VideoPlayer;
  bool isLoop = false;

  void SetClip(const std::string& clip);
  // At once when prepared; otherwise prepares first, the image hidden meanwhile.
  void PlayVideo();
  // Only once prepared: stops the preparing task and the player, and the
  // image lets go of the player's frame.
  void StopVideo();

  // "RawImage", "VideoPlayer" (paths, default this object), "isLoop".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  // The player stops itself when disabled, freeing its frame.
  void OnDisable() override;

 private:
  void ReleaseFrame();
};

}  // namespace qm
