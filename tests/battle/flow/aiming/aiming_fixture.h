// The fixture of the aiming tests: the battle-unit field (walls round
// [-4, 4] x [-6, 6], the Knight cards of the four sling kinds) with the
// effect pool's line and banner templates, the sprites, a battle record
// whose two castles' mana a test sets, both message hubs recorded, and a
// sling-angle limit of 90 degrees. Skill cards wait with a stand-in actor
// that carries the skill's area stats.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/aiming/dungeon_shot_controller.h"
#include "battle/flow/aiming/shot_controller_character.h"
#include "battle/flow/aiming/shot_controller_skill.h"
#include "battle_fixture.h"
#include "data/dungeon_data.h"
#include "foundation/event_param.h"
#include "stand_in_boss.h"

namespace qm::testing {

struct Heard {
  std::string msg;
  ParamSet params;
};

// Where the hub recorders write while a test runs.
struct AimingTestLog {
  static inline std::vector<Heard>* game = nullptr;
  static inline std::vector<Heard>* ui = nullptr;
};

class AimingTest : public BattleTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void ExtraRows(TableAsset& asset) override;

  // The side's mana in the battle record.
  void SetMana(eTeamType team, float mana);
  DungeonData& dungeon() { return *Data::Dungeon(); }

  // A slot-like controller object at `at`, facing up the field.
  template <class C>
  C& MakeController(Vector2 at, eTeamType team) {
    GameObject& object = engine.world().CreateObject("ShotController");
    object.transform().SetPosition({at.x, at.y, 0});
    C& controller = object.AddComponent<C>();
    controller.teamType = team;
    return controller;
  }
  // The card's actor made by the controller and mounted, as the slot does it.
  void Mount(BaseShotController& controller, const std::string& cardKey);
  // A stand-in skill actor for `skillKey` with the area stats, mounted.
  GameActor& MountSkill(ShotControllerSkill& controller, const std::string& cardKey, const std::string& skillKey,
                        float range, Vector2 area);

  // Press at `from`, drag to `to`, one aim update.
  void Aim(BaseShotController& controller, Vector2 from, Vector2 to);

  // A sling slot from its template at `at` for the side.
  DungeonShotController& MakeSlot(eTeamType team, Vector2 at = {0, -4});
  // Brings the card into the slot and runs the appear animation out.
  void Bring(DungeonShotController& slot, const std::string& cardKey);

  // The side record of the battle record's castle of that team.
  PlayerUserData& SideOf(eTeamType team);

  std::vector<std::string> GameNames() const;
  std::vector<std::string> UINames() const;
  const Heard* LastGame(const std::string& msg) const;
  int CountUI(const std::string& msg) const;

  std::vector<Heard> game_;
  std::vector<Heard> ui_;
};

}  // namespace qm::testing
