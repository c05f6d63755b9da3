// Markers of a battle scene: Dungeon on its root, and DungeonManager, the
// scene's own singleton, which lives and goes with the battle scene; and
// DungeonNavField, the ground the scene's units walk on.
#pragma once

#include "engine/core/math.h"
#include "foundation/singleton.h"

namespace qm {

class Dungeon : public Component {};

class DungeonManager : public MonoSingleton<DungeonManager> {};

// Hands the battle's navigation the field between the scene's walls when the
// scene wakes, so units and monsters can find their way across it. Without
// it every walker stands where it landed.
// {"band": [x, y, width, height], "clearance": 0.3}
class DungeonNavField : public Component {
 public:
  Rect band{-5.5f, -10.5f, 11, 21};
  float clearance = 0.3f;

  bool LoadFields(const Fields& fields) override;
  void Awake() override;
};

}  // namespace qm
