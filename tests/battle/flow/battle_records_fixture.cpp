/*
 * Assembles the table text for the battle record tests and starts each test on a fresh profile
 * over it. SetUp parses the text first, because the new profile is built on the loaded tables, and
 * installs the battle makers last, on that new game state. The entry helpers then run the game's
 * own arena or PvP entry and hand back the record it made, cast to its concrete type. The game
 * owns that record and drops it at the next entry, so a pointer from an earlier call must not be
 * kept.
 */
#include "battle_records_fixture.h"

#include "data/artifact_data.h"
#include "foundation/global_data.h"

namespace qm::testing {

std::string RecordTablesText() {
  TableAsset asset;
  auto value = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
  };
  value("CARD_HAND_LIST_COUNT", "8");
  value("DUNGEON_PLAYTIME_SECOND", "180");
  value("INITIAL_WAVE_MANA", "4");
  value("PVP_DUNGEON_START_MANA", "5");
  value("MANA_CHARGE_TIME", "2.5");
  value("FORCE_RUSH_MONSTER_TROPHY_LIMIT", "-1");

  // The starting timer the tests expect comes from this row: 10 - 4 = 6, out of 10.
  asset.Row("Arena_1", "Arena",
            R"("arena_num": 1, "open_trophy": 0, "group": 0, "summon_cooltime_max": 10, "init_summon_cooltime": 4)");
  asset.Row("ArenaLevel_1", "ArenaLevel", R"("arena": 1, "trophy": 0, "monster_level": 3.5, "portal_hp": 300.9)");
  asset.Row("ArenaLevel_2", "ArenaLevel", R"("arena": 1, "trophy": 50, "monster_level": 2, "portal_hp": 500)");
  asset.Row("ArenaLevel_3", "ArenaLevel", R"("arena": 1, "trophy": 80, "monster_level": 3.25, "portal_hp": 400)");

  asset.Row("Stat_Monster", "Stat", R"("Hp": 100, "Atk": 10)");
  auto monster = [&](const std::string& key, int arena, const std::string& cost, const std::string& appear) {
    asset.Row(key, "Monster",
              "\"apper_arena\": " + std::to_string(arena) + ", \"cost\": " + cost + ", \"appear_type\": \"" + appear +
                  "\", \"monster_type\": \"Melee\", \"stat_key\": \"Stat_Monster\"");
  };
  monster("Monster_1", 1, "2", "Normal");
  monster("Monster_2", 1, "3", "Normal");
  monster("Monster_3", 1, "4", "Normal");
  monster("Monster_4", 1, "5", "Normal");
  // Arena number 9 keeps these four out of arena 1's portal, so a test that wants them places them
  // with SetKinds.
  monster("Monster_Collabo", 9, "1", "Collabo");
  monster("Monster_Free", 9, "0", "Normal");
  monster("Monster_Debt", 9, "-1", "Normal");
  monster("Monster_Pal", 9, "1", "Normal");

  asset.Row("Rune_UserMPTime", "Rune",
            R"("default_value": 0.2, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": 21)");
  asset.Row("Rune_EnemyHP", "Rune",
            R"("default_value": 0.5, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": 22)");
  // The first row of a key wins, so these go before the sides' tables, whose
  // profile tables already hold an Arena_1 without a summon timer.
  std::string text = asset.Text();
  // Two JSON objects become one here: the first loses its last two characters, the second its
  // first two, and a comma joins them. Both cuts rely on the exact framing that Text() writes.
  const std::string rest = SidesTables().Text();
  text.erase(text.size() - 2);  // "\n}"
  return text + ",\n" + rest.substr(2);
}

void RecordsTest::SetUp() {
  TableLoadResult result = Data::Tables().LoadText(RecordTablesText(), "fixture");
  ASSERT_TRUE(result.ok) << result.message;
  Data::NewGameData();
  StartNewProfile(game());
  InstallBattleMakers(game());
  GlobalData::Data().IsShowTutorial = true;
}

// A missing rune fails the test, but the assertion returns from this helper alone, so the caller
// runs on without the rune.
void RecordsTest::OwnRune(const std::string& key) {
  ArtifactData* rune = game().GetArtifactData(key);
  ASSERT_NE(rune, nullptr) << key;
  rune->SetIsExist(true);
  rune->SetLevel(1);
}

DungeonArenaData* RecordsTest::EnterArena() {
  game().OnEnter_Arena();
  return dynamic_cast<DungeonArenaData*>(game().GetDungeonData());
}

DungeonPvPData* RecordsTest::EnterPvP() {
  game().OnEnter_PvP();
  return dynamic_cast<DungeonPvPData*>(game().GetDungeonData());
}

std::vector<int> RecordsTest::Levels(const DungeonPortal& portal) {
  std::vector<int> levels;
  for (const auto& kind : portal.ArenaMonsterList) levels.push_back(kind->level);
  return levels;
}

// Clearing destroys the old kinds, so raw pointers to them taken earlier must be fetched again.
void RecordsTest::SetKinds(DungeonPortal& portal, const std::vector<std::string>& keys) {
  portal.ArenaMonsterList.clear();
  for (const std::string& key : keys)
    portal.ArenaMonsterList.push_back(std::make_unique<MonsterData>(key, eTeamType::Enemy, 1));
}

}  // namespace qm::testing
