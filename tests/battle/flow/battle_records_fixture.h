// The fixture of the battle records: the battle sides' tables plus the
// tuning the records read, arena 1 with its summon timer and three levels,
// monster kinds for its portal and for tests that set a portal's kinds by
// hand, and the two runes of the arena record; the battle makers installed.
#pragma once

#include <string>
#include <vector>

#include "battle/flow/battle_records.h"
#include "battle/flow/dungeon_arena_data.h"
#include "battle/flow/dungeon_pvp_data.h"
#include "battle_sides_fixture.h"

namespace qm::testing {

// The text of SidesTables with, ahead of it:
// - tuning: hand count 8, play time 180 s, arena start mana 4, PvP start
//   mana 5, mana charge 2.5 s, the early-rush rule off (limit -1);
// - Arena_1 (arena 1, group 0): summon every 10 s, the first wave after 4 s;
//   levels by trophies 0 / 50 / 80: monster level 3.5 / 2 / 3.25, portal
//   health 300.9 / 500 / 400. Arena_2 (from 100 trophies) has no level rows;
// - Monster_1..4 of arena 1 costing 2, 3, 4, 5 (Normal, Stat_Monster Hp 100);
//   of no arena: Monster_Collabo (Collabo, cost 1), Monster_Free (cost 0),
//   Monster_Debt (cost -1), Monster_Pal (Normal, cost 1);
// - Rune_UserMPTime worth 0.2 and Rune_EnemyHP worth 0.5 at every level.
std::string RecordTablesText();

class RecordsTest : public SidesTest {
 protected:
  void SetUp() override;

  // Owns that rune at level 1.
  void OwnRune(const std::string& key);
  void CompleteBattleTutorial() { game().TutorialCompletes.insert(int(eTutorialType::Battle)); }
  // Enters an arena battle and gives its record (null when it is no arena record).
  DungeonArenaData* EnterArena();
  DungeonPvPData* EnterPvP();
  // The levels of the portal's kinds in list order.
  static std::vector<int> Levels(const DungeonPortal& portal);
  // A new kind list of those monster keys at level 1.
  static void SetKinds(DungeonPortal& portal, const std::vector<std::string>& keys);
};

}  // namespace qm::testing
