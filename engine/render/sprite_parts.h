// The moving parts of a figure sprite: the catalogue paints each into its own
// atlas region pivoted at its joint, and sprite renderers draw them posed.
#pragma once

#include "engine/core/math.h"

namespace qm {

class Sprite;

// Drawn in this order: the body first, the weapon arm over it.
enum class FigurePart { Body, Head, Weapon };
constexpr int kFigurePartCount = 3;
const char* FigurePartName(FigurePart part);

struct FigurePartSet {
  const Sprite* whole = nullptr;
  // Null for a part the figure has nothing of (a slime's weapon).
  const Sprite* parts[kFigurePartCount] = {};
  // Where each part's joint sits from the whole figure's pivot, in world units.
  Vector2 joints[kFigurePartCount];
};

// How one part is posed over its rest: moved (world units, the figure facing
// left) and turned about its joint (degrees, counter-clockwise).
struct FigurePartPose {
  Vector2 offset;
  float angle = 0;
};

}  // namespace qm
