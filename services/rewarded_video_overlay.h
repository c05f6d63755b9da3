// The full-screen player of a rewarded video on the desktop: the generated
// clip over a dark screen with a close button in the corner (and the back
// key). It reports once: watched when the clip reached its end, skipped when
// closed before, and then removes itself.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"

namespace qm {

class VideoPlayer;
class RawImage;

class RewardedVideoOverlay : public Component {
 public:
  // Builds the overlay and starts the clip; `ended(watched)` runs once.
  static RewardedVideoOverlay& Open(const std::string& clip, std::function<void(bool watched)> ended);
  // The player closes the video (the close button, the back key).
  void Close();
  VideoPlayer* player() const { return player_; }

 protected:
  void Update() override;

 private:
  void End(bool watched);
  std::function<void(bool)> ended_;
  VideoPlayer* player_ = nullptr;
  RawImage* picture_ = nullptr;
  bool done_ = false;
};

}  // namespace qm
