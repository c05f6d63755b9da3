// The base of the lobby's main game states; the start-up tests it to leave a
// lobby that is already running alone.
#pragma once

#include "app/game_state_base.h"

namespace qm {

class LobbyState_Base : public GameState_Base {
 public:
  virtual void SetLoading(float ratio) {}
};

}  // namespace qm
