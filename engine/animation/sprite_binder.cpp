/*
 * Maps sprite property names to channel numbers and writes sampled values into the target's
 * SpriteRenderer. Resolve and Write must agree on the numbering: colour and sprite channels come
 * first, then three for each figure part. A target without a renderer is skipped at write time,
 * since Resolve sees only the name.
 */
#include "engine/animation/sprite_binder.h"

#include "engine/render/sprite_renderer.h"

namespace qm {
namespace {
// kParts must stay last, as part channels count up from it: part 1, axis 2 is 5 + 1 * 3 + 2 = 10,
// and Write gets back (10 - 5) / 3 = 1 and 5 % 3 = 2.
enum : int { kRed, kGreen, kBlue, kAlpha, kSprite, kParts };
// A part's channels follow kParts, three a part: x, y and turn.
constexpr std::string_view kPartAxes[] = {".position.x", ".position.y", ".rotation.z"};
}  // namespace

int SpriteBinder::Resolve(std::string_view property) const {
  if (property == "color.r") return kRed;
  if (property == "color.g") return kGreen;
  if (property == "color.b") return kBlue;
  if (property == "color.a") return kAlpha;
  if (property == "sprite") return kSprite;
  for (int part = 0; part < kFigurePartCount; ++part) {
    const std::string_view name = FigurePartName(FigurePart(part));
    if (property.size() <= name.size() || property.substr(0, name.size()) != name) continue;
    for (int axis = 0; axis < 3; ++axis)
      if (property.substr(name.size()) == kPartAxes[axis]) return kParts + part * 3 + axis;
  }
  return -1;
}

void SpriteBinder::Write(GameObject& target, int channel, float value, std::string_view text) {
  auto* renderer = target.GetComponent<SpriteRenderer>();
  if (!renderer) return;
  if (channel >= kParts) {
    const auto part = FigurePart((channel - kParts) / 3);
    // Read first, so that the part's other two values survive the write.
    FigurePartPose pose = renderer->partPose(part);
    const int axis = (channel - kParts) % 3;
    (axis == 0 ? pose.offset.x : axis == 1 ? pose.offset.y : pose.angle) = value;
    renderer->SetPartPose(part, pose);
    return;
  }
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
