// The fixture of the battle-unit tests: the record tables plus a small
// battle's rows (units of every sling kind and attack motion, monsters,
// actions and status effects), a running engine on a fixed 0.02 s frame so
// one frame is one fixed step, the actor and bullet pools from the shipped templates,
// and a walled field with a matching navigation mesh.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/units/actor_manager.h"
#include "battle/units/base_action.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "units_fixture.h"

namespace qm::testing {

// UnitTables with the battle rows:
// - defines: slide deceleration 0.5 s, slide-hit push 0.2 s, knockback 0.3 s,
//   medium radius 1;
// - Card_70001..70004 "Knight" of Character_70001..70004 sliding Reflect,
//   Stop, Penetrate and Kiting; all melee, Stat_70001: Hp 200, Atk 20,
//   AtkRange 1, Radius 0.5, Sight 10, SlingAtk 30, SlingMoveSpeed 10,
//   SlingMoveDuration 1, AtkSpeed 1, MoveSpeed 2; attack Action_Knight_Attack
//   (a single target among opposing units and base, nearest), slide attack
//   Action_Knight_Sling (opposing units and base; sling targets: opposing units);
// - Monster_80001 "Grunt" (sling Stop, melee; Stat_80001: Hp 100, Atk 10,
//   AtkRange 1, Radius 0.5, Sight 10, AtkSpeed 1, MoveSpeed 1, specials
//   every 4..6 s) and Monster_80002, the same sliding Penetrate;
// - Card_70005, a ranged Character_70005 (AtkRange 4).
TableAsset BattleTables();

// The shared pools list the templates of every layer; the battle's tests
// register only the components up to their own layer, so the higher layers'
// templates (indicators, banners) cannot be built here. That is no content
// fault: the game's full registry builds every template (app/main's content
// test). True for the messages such a template gives.
bool IsHigherLayerTemplate(std::string_view text);

class BattleTest : public UnitsTest {
 protected:
  BattleTest();
  void SetUp() override;
  void TearDown() override;
  // Rows a test adds to BattleTables before they load (cards among them
  // join the player's collection).
  virtual void ExtraRows(TableAsset& asset) {}
  // BattleTables with ExtraRows; the shipped tables for the content tests.
  virtual void LoadBattleTables();

  // Runs whole frames (one fixed step each) for about `seconds`.
  void Run(float seconds);
  void Frames(int n) { engine.StepFrames(n); }

  // Walls round the field [-4, 4] x [-6, 6]: sides "Wall", top "WallTop",
  // bottom "WallBottom"; the navigation band inside them.
  void BuildField();
  GameObject& AddWall(const std::string& layer, Vector2 center, Vector2 size);

  // A card of the player's collection at `level`, cloned and placed.
  UnitCharacter* Character(const std::string& cardKey, Vector2 at, eTeamType team = eTeamType::Mine, int level = 1);
  UnitMonster* Monster(const std::string& key, Vector2 at, int level = 1);
  // The battle rules' launch: place, OnShot, slide velocity, graph.
  void Launch(UnitCharacter& unit, Vector3 pull);

  ActorManager& actors() { return ActorManager::Instance(); }
  std::vector<std::string> problems;

 private:
  int logId_ = 0;
};

}  // namespace qm::testing
