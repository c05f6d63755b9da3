#include "engine/animation/sprite_binder.h"

#include "engine/render/sprite_renderer.h"

namespace qm {
namespace {
enum : int { kRed, kGreen, kBlue, kAlpha, kSprite };
}

int SpriteBinder::Resolve(std::string_view property) const {
  if (property == "color.r") return kRed;
  if (property == "color.g") return kGreen;
  if (property == "color.b") return kBlue;
  if (property == "color.a") return kAlpha;
  if (property == "sprite") return kSprite;
  return -1;
}

void SpriteBinder::Write(GameObject& target, int channel, float value, std::string_view text) {
  auto* renderer = target.GetComponent<SpriteRenderer>();
  if (!renderer) return;
  if (channel == kSprite) {
    // Frame keys repeat every pass; only a change of name costs a lookup.
    const Sprite* current = renderer->sprite();
    if (!current || current->name != text) renderer->SetSprite(text);
    return;
  }
  Color c = renderer->color();
  (channel == kRed ? c.r : channel == kGreen ? c.g : channel == kBlue ? c.b : c.a) = value;
  renderer->SetColor(c);
}

}  // namespace qm
