// Moves a UI rectangle's anchored position with a tween, as the battle UI's
// sliding cards and banners do.
#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace qm {

// Kills the rectangle's running tweens first; the tween belongs to it.
TweenOf<Vector2> MoveAnchored(RectTransform& rect, Vector2 to, float seconds);

}  // namespace qm
