// The lobby's scene manager: created on first use and living with the
// current scene. The lobby running state makes sure it exists and the title
// clears it on leaving; it holds nothing yet.
#pragma once

#include "foundation/singleton.h"

namespace qm {

class LobbyManager : public MonoSingletonWithCreate<LobbyManager> {
 public:
  void Init() {}
  void Clear() {}
};

}  // namespace qm
