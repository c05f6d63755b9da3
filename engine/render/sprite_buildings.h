// Paints the battle's buildings: the castle as a small fortress (walls,
// two towers and a keep in stone, roofs and banner in the side's colour) and
// the portal as a stone ring around a swirl.
#pragma once

#include "engine/render/sprite_painter.h"
#include "engine/render/sprite_sdf.h"

namespace qm {

// Shape "fortress": roofs and banners in the fill, stone in the symbol colour.
void PaintFortress(paint::Canvas& canvas, const SpritePaintSpec& spec);
// Shape "vortex": the swirl in the fill, its light arms in the symbol colour.
void PaintVortex(paint::Canvas& canvas, const SpritePaintSpec& spec);

}  // namespace qm
