// Paints the battle's ground (shape "field"): textured grass, the worn lane
// the waves walk from the portal down to the castle with a clearing at each
// end, scattered stones and tufts, and a hedge frame around the play area.
// A mirrored field (PvP) repeats its lower half upside down, each half's
// frame banded in its side's colour.
#pragma once

#include "engine/render/sprite_painter.h"
#include "engine/render/sprite_sdf.h"

namespace qm {

// The grass is the fill, the lane's earth the symbol colour, the hedge the
// outline; `spec.ground` holds the rest.
void PaintField(paint::Canvas& canvas, const SpritePaintSpec& spec);

}  // namespace qm
