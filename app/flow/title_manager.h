// The title scene's own component: it marks the scene and does nothing
// itself; the title's work runs in the title game states.
#pragma once

#include "engine/core/object.h"

namespace qm {

class TitleManager : public Component {};

}  // namespace qm
