/*
 * Builds the tables and the player state that unit tests run on. UnitTables extends the rows of
 * ProfileTables, SetUp loads the result and starts a new profile on it, and EnterPvP puts the game
 * into a match with two fresh sides. Rows find each other by key, as Card_60001 does with
 * Stat_60001, so a renamed key must change in every row that names it.
 */
#include "units_fixture.h"

namespace qm::testing {

void AddSpeedBounds(TableAsset& asset) {
  // The text is pasted in without quotes, so "0.5" reaches the table as a number.
  auto value = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
  };
  value("UNIT_ATKSPEED_MIN", "0.5");
  value("UNIT_ATKSPEED_MAX", "2");
  value("UNIT_MOVESPEED_MIN", "1");
  value("UNIT_MOVESPEED_MAX", "4");
}

TableAsset UnitTables() {
  TableAsset asset = ProfileTables();
  AddSpeedBounds(asset);

  asset.Row("Card_60001", "Card",
            R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "name": "Hero",)"
            R"( "card_key": "Character_60001", "stat_key": "Stat_60001", "stat_increase_key": "StatIncrease_60001",)"
            R"( "sprite_name": "Img_Hero", "pvp_action_key": "PvPAction_60001",)"
            R"( "skin_key_list": ["Skin_6001", "Skin_6002", "Skin_6003"])");
  asset.Row("Character_60001", "Character", R"("attack_action_key": "Action_Hero_Attack")");
  asset.Row("Stat_60001", "Stat",
            R"("Hp": 100, "Atk": 50, "SlingAtk": 30, "SlingMoveSpeed": 10, "AtkSpeed": 1, "MoveSpeed": 2)");
  asset.Row("StatIncrease_60001", "StatIncrease",
            R"("type1": "Hp", "value1_init": 10, "value1_multiple": 1, "type2": "Atk", "value2_init": 5,)"
            R"( "value2_multiple": 1)");
  asset.Row("PvPAction_60001", "PvPAction", R"("is_cushion": true)");

  asset.Row("Card_60002", "Card",
            R"("card_type": "Skill", "grade_type": "Rare", "cost": 4, "name": "Storm", "card_key": "Skill_60002",)"
            R"( "stat_key": "Stat_60002", "stat_increase_key": "StatIncrease_60002", "sprite_name": "Img_Storm")");
  asset.Row("Skill_60002", "Skill", R"("action_key": "Action_Storm")");
  asset.Row("Stat_60002", "Stat", R"("Atk": 200, "SplashEffectRange": 3)");
  asset.Row("StatIncrease_60002", "StatIncrease", R"("type1": "Atk", "value1_init": 20, "value1_multiple": 1)");

  // No Stat_Missing row is added here, and the card has no stat_increase_key either, which makes
  // it the case of a card with incomplete data.
  asset.Row("Card_60003", "Card",
            R"("card_type": "Character", "grade_type": "Normal", "card_key": "Character_60001",)"
            R"( "stat_key": "Stat_Missing", "sprite_name": "Img_Broken")");

  // The shared columns end with a comma, so the caller must pass at least one more column and no
  // leading comma.
  auto skin = [&](const std::string& key, const std::string& columns) {
    asset.Row(key, "Skin", R"("card_key": "Card_60001", "unlock_skin_level": 1, "price_type": "Gem",)"
                              R"( "stat_bonus_increase_rate": 1, )" + columns);
  };
  skin("Skin_6001", R"("stat_default_value": 0.2, "stat_bonus_type": "Hp", "sprite_name": "Img_Hero_Gold")");
  skin("Skin_6002", R"("stat_default_value": 0.3, "stat_bonus_type": "Atk", "sprite_name": "Img_Hero_Red")");
  skin("Skin_6003", R"("stat_default_value": 0.4, "stat_bonus_type": "Sight", "sprite_name": "Img_Hero_Blue")");

  asset.Row("Rune_CharacterSling", "Rune",
            R"("default_value": 0.1, "incrace_value": 0.05, "unlock_artifact_level": 1, "sort_index": 11)");
  asset.Row("Rune_CharacterSlingAtk", "Rune",
            R"("default_value": 0.2, "incrace_value": 0.1, "unlock_artifact_level": 1, "sort_index": 12)");
  return asset;
}

void TestSide::Choose(const std::string& key, int level) {
  // A second call frees the earlier choice, so pointers to it do not survive.
  chosen = std::make_unique<ArtifactData>(key);
  chosen->isExist = true;
  chosen->level = level;
}

void UnitsTest::SetUp() {
  LoadTables(UnitTables());
  StartNewProfile(game());
  // The level is set after StartNewProfile, which could otherwise overwrite it.
  user().level = 10;
}

// SetUp does not call this, so a test that needs both sides must do so itself. Calling it again
// destroys the earlier sides and whatever they had chosen.
void UnitsTest::EnterPvP() {
  game().DungeonType = eDungeonType::PvP;
  game().PVPUserMineData = std::make_unique<TestSide>(game());
  game().PVPUserEnemyData = std::make_unique<TestSide>(game());
}

}  // namespace qm::testing
