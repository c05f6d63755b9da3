// The fixture of the battle sides: the profile tables of the data tests plus
// the tuning, PvP level, opponent strength, nickname and card rows the sides
// read, a started profile, a seedable random source and a recorder of the
// warnings the sides log.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/flow/pvp_enemy_user_data.h"
#include "engine/core/log.h"
#include "game_data_fixture.h"

namespace qm::testing {

// Rows a test writes before the defaults (the first row of a key wins), and
// how many opponent nicknames follow the 100 suggestions.
struct SidesTableSpec {
  std::function<void(TableAsset&)> extend;
  int opponentNicknames = 3;
};

// ProfileTables, then the test's rows, then the defaults:
// - tuning: USER_HP 1000.7 (+50 a level), TURRET_ATK 2 (+0), streak bonus 0.5
//   a win, one deck concept DefineNameList_TEST_CONCEPT (empty: no filter);
// - the rune Rune_TurretAtk worth 0.25 at every level;
// - PvPLevel rows by crowns 0 / 100 / 200 / 300 allowing enemy levels 1-10,
//   1-1, 25-30 (beyond the table) and 0-0 (below it);
// - 20 PvPEnemy_<n> rows of level n: crowns 10n to 10n + 9, castle 1000.7 + n,
//   turrets 20.9, no skins, artifacts 1-3, four grades at 0.25 and levels 1-2;
// - cards (Card_<n>: grade, deck type, skins): 31001 Normal Melee
//   (Skin_5001, Skin_5002), 31002 Normal Melee (a skin with no row), 31003
//   Rare Melee, 32001 Normal Long, 32002 Rare Long, 33001 Unique Defence,
//   34001 Legend Support, 35001 Rare Skill; with the profile tables' 10001
//   Normal (Skin_1001), 10002 Rare, 10003 Unique, all of no deck type.
TableAsset SidesTables(const SidesTableSpec& spec = {});

// The columns of an opponent strength row; the defaults are those of the
// fixture's rows. An empty list text leaves the column out.
struct EnemyRowSpec {
  int skinCountMax = 0, artifactMin = 1, artifactMax = 3, skinMin = 1, skinMax = 1;
  std::string minLevels = "[1, 1, 1, 1]", maxLevels = "[2, 2, 2, 2]";
  std::string probabilities = "[0.25, 0.25, 0.25, 0.25]", angles = "[10, 20]";

  // Crowns 10 x level to 10 x level + 9, castle 1000.7 + level, turrets 20.9.
  std::string Columns(int level) const;
};
// SidesTableSpec::extend writing PvPEnemy_1, the row UseFixedEnemyLevel1 plays.
std::function<void(TableAsset&)> WithEnemyRow1(const EnemyRowSpec& row);

class SidesTest : public GameDataTest {
 protected:
  SidesTest();
  ~SidesTest() override;

  void SetUp() override { Load({}); }
  // Loads the tables and starts a new profile.
  void Load(const SidesTableSpec& spec);

  GameData& game() { return Data::Game(); }
  UserData& user() { return Data::User(); }

  // The PvPLevel row is picked by the player's crowns.
  void UseLevelRowUpTo10() { user().pvpTrophy = 0; }
  void UseFixedEnemyLevel1() { user().pvpTrophy = 150; }
  void UseLevelRowBeyondTable() { user().pvpTrophy = 250; }
  void UseLevelRowBelowTable() { user().pvpTrophy = 350; }

  std::unique_ptr<PvPEnemyUserData> MakeEnemy(uint64_t seed);
  // Warnings logged so far containing `part`.
  int Warnings(const std::string& part) const;

  std::vector<std::string> warnings;

 private:
  int logCallback_ = -1;
};

// The keys of a side's cards in list order.
std::vector<std::string> CardKeys(const PlayerUserData& side);

}  // namespace qm::testing
