/*
 * Shows a laser by placing two end sprites and the two points of a line. Awake builds the noise
 * texture and Start gives it to the line's material. OnDraw switches the object on and moves the
 * parts, and Init switches it off again.
 */
#include "app/laser_effect.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace qm {

LaserEffect::LaserEffect() = default;
LaserEffect::~LaserEffect() = default;

// Looks up only the references that are still null, so ones set beforehand are kept and repeated
// calls cost little. OnDraw calls it as well as Start, because a draw can come before Start has
// run.
void LaserEffect::Bind() {
  if (!lineRenderer) lineRenderer = gameObject().GetComponent<LineRenderer>();
  if (!spriteStart)
    if (Transform* t = transform().Find("Start")) spriteStart = t->gameObject().GetComponent<SpriteRenderer>();
  if (!spriteDest)
    if (Transform* t = transform().Find("Dest")) spriteDest = t->gameObject().GetComponent<SpriteRenderer>();
}

void LaserEffect::Awake() {
  // A 32 x 32 tile of value noise; the line's material scrolls it.
  noise_ = std::make_unique<Texture>("LaserNoise", kNoiseSize, kNoiseSize);
  // The fixed seed gives the same tile on each run, and the local generator takes no numbers from
  // a shared one.
  Random random(0x1A5E5);
  for (int y = 0; y < kNoiseSize; ++y)
    for (int x = 0; x < kNoiseSize; ++x) {
      uint8_t v = uint8_t(random.Range(0, 256));
      noise_->SetPixel(x, y, Rgba8{v, v, v, 255});
    }
}

void LaserEffect::Start() {
  Bind();
  // The material gets a plain pointer while noise_ keeps ownership, so the texture must stay alive
  // as long as the line draws with it.
  if (lineRenderer) lineRenderer->material().SetTexture("_NoiseTex", noise_.get());
}

void LaserEffect::Init() { gameObject().SetActive(false); }

void LaserEffect::OnDraw(Vector2 start, Vector2 dest) {
  gameObject().SetActive(true);
  Bind();
  if (spriteStart) spriteStart->transform().SetPosition({start.x, start.y, 0});
  if (spriteDest) spriteDest->transform().SetPosition({dest.x, dest.y, 0});
  if (lineRenderer) {
    // Indices 0 and 1 must exist before they are written below.
    if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, {start.x, start.y, 0});
    lineRenderer->SetPosition(1, {dest.x, dest.y, 0});
  }
}

}  // namespace qm
