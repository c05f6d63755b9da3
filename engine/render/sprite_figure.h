// Paints the battle's character and monster figures from a few named parts:
// a build (how the body stands), headgear, a weapon or tool and something on
// the back arm, in the body's, skin's and accent's colours, each part outlined
// and two-tone shaded over a soft ground shadow. Figures face left; the views
// mirror them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite_painter.h"
#include "engine/render/sprite_parts.h"
#include "engine/render/sprite_sdf.h"

namespace qm {

const std::vector<std::string>& FigureKindNames();
const std::vector<std::string>& FigureHeadNames();
const std::vector<std::string>& FigureWeaponNames();
const std::vector<std::string>& FigureOffhandNames();

// The parts a kind wears when a picture names none (or names unknown ones);
// an unknown kind gives the fighter's.
FigureParts DefaultFigure(std::string_view kind);

// Where a part turns (the body: the feet; the head: the neck; the weapon: the
// shoulder of the arm holding it), as shares of the canvas from its
// bottom-left corner.
Vector2 FigureJoint(const SpritePaintSpec& spec, FigurePart part);

// Paints the figure of `spec` (its fill is the body's colour) onto `canvas`:
// whole, or only the part numbered `onlyPart`.
void PaintFigure(paint::Canvas& canvas, const SpritePaintSpec& spec, int onlyPart = -1);

}  // namespace qm
