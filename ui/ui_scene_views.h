// The main views the scene roots and the UI manager hand out: the lobby's
// view, the two battle displays behind their common interface, and the
// tutorial overlay. Their screens fill them in; here they are the seams the
// roots hold, placed by the scene templates.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

// What the castle's touch input and the battle rules reach the battle display through.
class IUIDungeonView {
 public:
  virtual ~IUIDungeonView() = default;
  // The aiming joystick: its base at `startPosition`, its knob at
  // `curPosition` (world points of the field).
  virtual void ShowJoyStick(Vector2 startPosition, Vector2 curPosition) {}
  virtual void HideJoyStick() {}
};

class UILobbyView : public Component {
 public:
  // Where goods flights to the level badge land; null without one.
  virtual Component* UserLevelImage() const { return nullptr; }
};
// Holds a battle scene's display place where the battle UI is not
// registered (the lower layers' own tests); the battle UI registers its
// arena and PvP displays under the same content names, and the roots find
// whichever component on the place is an IUIDungeonView.
class UIDungeonViewStandIn : public Component, public IUIDungeonView {};
// The tutorial's overlay in the persistent scene (its cut-scene focus lives in it).
class UITutorialView : public Component {};

}  // namespace qm
