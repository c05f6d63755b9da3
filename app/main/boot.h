// How the game binary sets the engine up and what it shows.
#pragma once

#include "engine/backend/application.h"

namespace qm {

Application MakeGameApplication();

}  // namespace qm
