// Backgrounds that scroll their texture endlessly on real time, so they keep
// moving while the game is slowed or paused: a tiled pattern repeated
// `divide` times down the image, or one cloud layer shown once.
#pragma once

#include "engine/ui/raw_image.h"
#include "ui/widgets/widget.h"

namespace qm {

class UIRawImageUVAnimation : public UIWidget {
 public:
  Slot<RawImage> Image;
  float speedX = -0.2f, speedY = -0.2f;  // texture units per real second
  float divide = 7;                      // repeats across the image's height
  float width = 0, height = 0;           // the texture rectangle's size

  // "Image" (path, default this object), "speedX", "speedY", "divide".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // Sets width and height and the first texture rectangle.
  virtual void Begin();
};

class UIRawImageUVAnimationCloud : public UIRawImageUVAnimation {
 protected:
  void Begin() override;
};

}  // namespace qm
