// The base of the title's main game states.
#pragma once

#include "app/game_state_base.h"

namespace qm {

class TitleState_Base : public GameState_Base {
 public:
  virtual void SetLoading(float ratio) {}
};

}  // namespace qm
