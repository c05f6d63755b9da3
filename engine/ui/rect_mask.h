// Clips everything below it to its own rectangle, for drawing and for the
// pointer: scroll view viewports and cropped panels.
#pragma once

#include "engine/core/object.h"

namespace qm {

class RectMask : public Component {};

}  // namespace qm
