// The laser a battle unit owns and draws between two points every frame
// while its attack lasts (not pooled): a sprite at each end over a line
// whose material scrolls a noise texture.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

class LineRenderer;
class SpriteRenderer;
class Texture;

class LaserEffect : public Component {
 public:
  static constexpr int kNoiseSize = 32;
  LaserEffect();
  ~LaserEffect() override;

  // Found by name under the effect when not set: "Start", "Dest" and the line on the object.
  SpriteRenderer* spriteStart = nullptr;
  SpriteRenderer* spriteDest = nullptr;
  LineRenderer* lineRenderer = nullptr;

  void Init();
  void OnExit() { Init(); }
  // Shows the laser from `start` to `dest` (world points).
  void OnDraw(Vector2 start, Vector2 dest);
  const Texture* noiseTexture() const { return noise_.get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Bind();
  std::unique_ptr<Texture> noise_;
};

}  // namespace qm
