// The fixture of the castle AI tests: the battle-unit fixture in a PvP
// battle, with cards of every deck type (all the Knight unit, 200 health),
// PvP action rows the tests name, stand-in castles at both ends of the
// field with hit areas, and the battle record with the castles' health and
// the play time left. The AI plays team Enemy.
#pragma once

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/table_action.h"
#include "stand_in_boss.h"

namespace qm::testing {

class CastleAITest : public BattleTest {
 public:
  static constexpr eTeamType kAI = eTeamType::Enemy;
  static constexpr eTeamType kPlayer = eTeamType::Mine;

  void SetUp() override;
  // Cards Card_Melee, Card_Long, Card_Defence, Card_Support, Card_Skill (a
  // character card of deck type Skill), each cost 3 and on PvPAction_Plain;
  // Card_Free (Melee, cost 0), Card_Dear (Long, cost 5), Card_Dear2 (Defence,
  // cost 5), Card_NoRow (a card naming no PvP action row); and each row in
  // `rows` under its key, a card Card_<row key> (Melee, cost 3) using it.
  void ExtraRows(TableAsset& asset) override;
  // Row key and columns the test needs besides the fixture's own rows.
  virtual std::vector<std::pair<std::string, std::string>> Rows() const { return {}; }

  // A registered unit of the card on `team` whose launch slide is over.
  UnitCharacter* Unit(const std::string& cardKey, Vector2 at, eTeamType team, float share = 1);
  static void SetShare(UnitCharacter& unit, float share);
  static void SetInvincible(UnitCharacter& unit);
  static void SetGhost(UnitCharacter& unit);
  static void SetSliding(UnitCharacter& unit, bool sliding);

  static const TablePvPActionData* Row(const std::string& key);
  DungeonData& battle() { return *game().GetDungeonData(); }

  // The player's castle (bottom, y -5.5) with hit areas at x -2, 0, 2 and the
  // AI's castle (top, y 5.5), both at 1,000 health.
  StandInBoss* playerCastle = nullptr;
  StandInBoss* aiCastle = nullptr;
  std::vector<GameActor*> playerCastleAreas;
};

}  // namespace qm::testing
