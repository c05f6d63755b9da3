// The start component placed in the game's first scene: when it starts and
// no start manager exists yet, it makes one and hands it the boot. A
// GameStart in any later scene does nothing. Also registers the start-up's
// components under the names scene files use.
#pragma once

#include "engine/core/object.h"

namespace qm {

class ComponentRegistry;
class Engine;

class GameStart : public Component {
 protected:
  void Start() override;
};

// "GameStart", "GameManager", "GameSceneManager" and "TitleManager".
void RegisterStartupComponents(ComponentRegistry& registry);
void RegisterStartupComponents(Engine& engine);

}  // namespace qm
