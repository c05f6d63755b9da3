/*
 * Builds the tables of the battle sides and runs each test on a new profile over them, while
 * recording the warnings that get logged. SidesTables layers the rows: profile tables, then the
 * test's own, then the defaults, and that order decides which row of a key counts. Load turns the
 * result into live state in a fixed sequence: tables, game data, profile, and last an emptied
 * warning list. The constructor hooks the log before any of this, and the destructor unhooks it.
 */
#include "battle_sides_fixture.h"

#include "foundation/global_data.h"

namespace qm::testing {

// The level moves the crown range and the castle health, so rows stay distinct: level 3 gives
// crowns 30 to 39 and castle health 1003.7. The fraction is appended as text, which keeps it exact
// in the JSON.
std::string EnemyRowSpec::Columns(int level) const {
  auto num = [](int v) { return std::to_string(v); };
  std::string out = "\"level\": " + num(level) + ", \"skin_count_max\": " + num(skinCountMax) +
                    ", \"artifact_min_level\": " + num(artifactMin) + ", \"artifact_max_level\": " + num(artifactMax) +
                    ", \"skin_min_level\": " + num(skinMin) + ", \"skin_max_level\": " + num(skinMax) +
                    ", \"crown_min\": " + num(10 * level) + ", \"crown_max\": " + num(10 * level + 9) +
                    ", \"castle_hp\": " + num(1000 + level) + ".7, \"turret_atk\": 20.9";
  auto list = [&](const char* name, const std::string& text) {
    if (!text.empty()) out += std::string(", \"") + name + "\": " + text;
  };
  list("deck_min_level_list", minLevels);
  list("deck_max_level_list", maxLevels);
  list("deck_probability_list", probabilities);
  list("difficulty_angle_range", angles);
  return out;
}

// The row is captured by value because the function runs later, inside SidesTables, when the
// caller's row may be gone.
std::function<void(TableAsset&)> WithEnemyRow1(const EnemyRowSpec& row) {
  return [row](TableAsset& asset) { asset.Row("PvPEnemy_1", "PvPEnemyLevel", row.Columns(1)); };
}

TableAsset SidesTables(const SidesTableSpec& spec) {
  TableAsset asset = ProfileTables();
  // Running here lets the test's rows win over every default below, but not over a key that
  // ProfileTables has already written.
  if (spec.extend) spec.extend(asset);

  auto value = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
  };
  value("USER_HP", "1000.7");
  value("USER_HP_INCREACE", "50");
  value("USER_HP_INCREACE_RATE", "1");
  value("TURRET_ATK", "2");
  value("TURRET_ATK_INCRACE", "0");
  value("TURRET_ATK_INCRACE_RATE", "1");
  value("PVP_CONTINUE_WIN_ADD_ENEMYLEVEL", "0.5");
  asset.Row("DefineValueList_PVP_ENEMY_DECK_CONCEPT_PROBABILITYS", "DefineValueList", R"("list": [1])");
  asset.Row("DefineNameList_PVP_ENEMY_DECK_CONCEP_KEYS", "DefineNameList",
            R"("list": ["DefineNameList_TEST_CONCEPT"])");
  asset.Row("DefineNameList_TEST_CONCEPT", "DefineNameList", R"("list": [])");

  asset.Row("Rune_TurretAtk", "Rune",
            R"("default_value": 0.25, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": 4)");

  auto level = [&](int n, int trophy, int tier, int enemyMin, int enemyMax, const std::string& castleAndTurrets) {
    asset.Row("PvPLevel_" + std::to_string(n), "PvPLevel",
              "\"pvp_trophy\": " + std::to_string(trophy) + ", \"pvp_tier\": " + std::to_string(tier) +
                  ", \"pvp_enemy_level_min\": " + std::to_string(enemyMin) +
                  ", \"pvp_enemy_level_max\": " + std::to_string(enemyMax) + ", " + castleAndTurrets);
  };
  // The thresholds bracket the crowns set by the fixture's Use helpers: 0 picks row 1, 150 row 2,
  // 250 row 3 and 350 row 4.
  level(1, 0, 1, 1, 10, R"("castle_hp": 1500.9, "turret_atk": 25.5)");
  level(2, 100, 1, 1, 1, R"("castle_hp": 1600, "turret_atk": 26)");
  level(3, 200, 2, 25, 30, R"("castle_hp": 1700, "turret_atk": 27)");
  level(4, 300, 2, 0, 0, R"("castle_hp": 1800, "turret_atk": 28)");

  for (int n = 1; n <= 20; ++n)
    asset.Row("PvPEnemy_" + std::to_string(n), "PvPEnemyLevel", EnemyRowSpec().Columns(n));

  for (int i = 1; i <= TableData::kUserNickNameCount; ++i) {
    asset.Row("Nick_" + std::to_string(i), "NickName",
              "\"nick_name\": \"Suggest" + std::to_string(i) + "\", \"emblem_key\": \"Emblem_S\"");
  }
  // These rows follow the suggestions and carry other names and emblems, so a drawn nickname shows
  // which block it came from. A count of 0 adds none.
  for (int i = 1; i <= spec.opponentNicknames; ++i) {
    asset.Row("Nick_Foe" + std::to_string(i), "NickName",
              "\"nick_name\": \"Foe" + std::to_string(i) + "\", \"emblem_key\": \"Emblem_F" + std::to_string(i) + "\"");
  }

  auto card = [&](const std::string& key, const std::string& type, const std::string& grade, const std::string& deck,
                  const std::string& skins) {
    std::string columns =
        "\"card_type\": \"" + type + "\", \"grade_type\": \"" + grade + "\", \"deck_type\": \"" + deck + "\"";
    if (!skins.empty()) columns += ", \"skin_key_list\": [" + skins + "]";
    asset.Row(key, "Card", columns);
  };
  card("Card_31001", "Character", "Normal", "Melee", R"("Skin_5001", "Skin_5002")");
  card("Card_31002", "Character", "Normal", "Melee", R"("Skin_Missing")");
  card("Card_31003", "Character", "Rare", "Melee", "");
  card("Card_32001", "Character", "Normal", "Long", "");
  card("Card_32002", "Character", "Rare", "Long", "");
  card("Card_33001", "Character", "Unique", "Defence", "");
  card("Card_34001", "Character", "Legend", "Support", "");
  card("Card_35001", "Skill", "Rare", "Skill", "");
  asset.Row("Skin_5001", "Skin",
            R"("card_key": "Card_31001", "unlock_skin_level": 1, "stat_default_value": 0.1, "stat_bonus_type": "Hp")");
  asset.Row("Skin_5002", "Skin",
            R"("card_key": "Card_31001", "unlock_skin_level": 1, "stat_default_value": 0.1, "stat_bonus_type": "Hp")");
  return asset;
}

SidesTest::SidesTest() {
  // Artifact and buff values count only while the town tab is open.
  GlobalData::Data().IsContentLock = false;
  Log::ResetOnce();
  // The callback holds this fixture's address, so it has to be removed before the fixture goes
  // away.
  logCallback_ = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning) warnings.emplace_back(text);
  });
}

SidesTest::~SidesTest() {
  Log::RemoveCallback(logCallback_);
  Log::ResetOnce();
}

void SidesTest::Load(const SidesTableSpec& spec) {
  LoadTables(SidesTables(spec));
  // A fatal assertion in LoadTables leaves that helper alone, so the failure is checked here
  // before a profile is started on tables that did not load.
  if (::testing::Test::HasFatalFailure()) return;
  Data::NewGameData();
  StartNewProfile(game());
  // New tables: their data errors are news again.
  Log::ResetOnce();
  warnings.clear();
}

std::unique_ptr<PvPEnemyUserData> SidesTest::MakeEnemy(uint64_t seed) {
  // Seeding right before the constructor draws keeps earlier draws on this stream from changing
  // the opponent.
  engine.random().SetSeed(seed);
  return std::make_unique<PvPEnemyUserData>(game());
}

// Counts messages, not occurrences: a text that holds the part twice adds one, and an empty part
// matches every message. The count starts over at each Load.
int SidesTest::Warnings(const std::string& part) const {
  int count = 0;
  for (const std::string& text : warnings)
    if (text.find(part) != std::string::npos) ++count;
  return count;
}

// The side must have a card list, since the pointer is followed unchecked. Duplicates and order
// are kept, so comparing two results compares the order as well.
std::vector<std::string> CardKeys(const PlayerUserData& side) {
  std::vector<std::string> keys;
  for (const auto& card : *side.cardDataList)
    keys.push_back(card->Key);
  return keys;
}

}  // namespace qm::testing
