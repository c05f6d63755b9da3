/*
 * Builds the table asset behind the profile tests as one list of rows. Each row is a key, a table
 * name and a piece of JSON without its outer braces, and the tuning values come first, then the
 * game's content and ladders. Rows name one another by key, so a renamed row has to be changed
 * wherever it is named. GameDataTest loads the result in SetUp, before a test's body runs.
 */
#include "game_data_fixture.h"

#include "town_rows.h"

namespace qm::testing {

TableAsset ProfileTables() {
  TableAsset asset;
  // The text goes into the JSON as it is, so 1 becomes a number and a string would need its own
  // quotes. The name becomes part of the key as spelled: USER_LEVEL gives DefineValue_USER_LEVEL.
  auto value = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
  };
  value("USER_LEVEL", "1");
  value("USER_EXP", "0");
  value("USER_GOLD", "500");
  value("USER_GEM", "50");
  value("USER_NEED_EXP", "100");
  value("USER_NEED_EXP_INCREACE", "50");
  value("USER_NEED_EXP_INCRACE_RATE", "1");
  value("REVIEW_POPUP_APPEAR_TROPHY", "300");
  value("PVP_TICKET_MAX_COUNT", "5");
  // With the start date 2026-12-01 below, this puts the fixture's clock, 2027-01-01, in the second
  // season, as the first ends on 2026-12-29.
  value("SEASON_TOTAL_DAY", "28");
  value("CARD_TROPHY_BONUS_LIMIT", "30");
  value("ARTIFACT_GEM_COST_RATE", "0.5");
  value("BUFF_UPGRADE_COST", "100");
  value("BUFF_UPGRADE_COST_INCREACE", "50");
  value("BUFF_UPGRADE_COST_INCREACE_RATE", "1");
  value("TROPHY_SHOP_TROPHY", "100");
  value("TROPHY_SHOP_TROPHY_INCREACE", "50");
  value("TROPHY_SHOP_TRADE_TROPHY_RATE", "0.1");
  value("TROPHY_SHOP_REWARD_BUFF_COIN", "10");
  value("TROPHY_SHOP_REWARD_BUFF_COIN_INCREACE", "5");
  value("TROPHY_SHOP_REWARD_BUFF_COIN_INCREACE_RATE", "1");
  value("FREE_CARDPACK_REWARD_COOL_HOUR", "4");
  // The five tab levels all differ, so a test can tell which one was read.
  value("ARENA_TAB_LOCK_LEVEL", "1");
  value("CARD_TAB_LOCK_LEVEL", "2");
  value("SHOP_TAB_LOCK_LEVEL", "3");
  value("TAVRENDEL_TAB_LOCK_LEVEL", "4");
  value("CHALLANGE_TAB_LOCK_LEVEL", "5");
  value("ARENA_LEVELQUEST_LOCK_LEVEL", "2");
  value("ARENA_QUEST_LOCK_LEVEL", "3");
  value("ARENA_BATTLEPASS_LOCK_LEVEL", "4");
  asset.Row("DefineValueList_SEASON_START_TIME", "DefineValueList", R"("list": [2026, 12, 1])");
  asset.Row("DefineNameList_FREE_CARDPACK_GIFT_KEYS", "DefineNameList", R"("list": ["Gift_A", "Gift_B"])");
  asset.Row("DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS", "DefineNameList",
            R"("list": ["Skin_9001", "Skin_9002", "Skin_9003"])");

  // The neighbouring literals join into one string, so the pieces must bring their own commas.
  // This card and the next are marked for the default deck; Card_10003 and Card_20001 leave the
  // flag out.
  asset.Row("Card_10001", "Card",
            R"("card_type": "Character", "grade_type": "Normal", "is_default_deck": true, "cost": 3,)"
            R"( "sort_index": 1, "gain_arena": 1, "name": "Knight", "sprite_name": "Img_Knight",)"
            R"( "skin_key_list": ["Skin_1001"])");
  asset.Row("Card_10002", "Card",
            R"("card_type": "Character", "grade_type": "Rare", "is_default_deck": true, "cost": 4,)"
            R"( "sort_index": 2, "gain_arena": 1, "name": "Archer")");
  asset.Row("Card_10003", "Card",
            R"("card_type": "Skill", "grade_type": "Unique", "cost": 5, "sort_index": 3, "gain_arena": 2,)"
            R"( "name": "Meteor")");
  asset.Row("Card_20001", "Card", R"("card_type": "SideCharacter", "grade_type": "Normal", "name": "Helper")");
  // Card costs start later for higher grades: normal at level 2, rare at 3, unique at 4. Levels 4
  // and 5 name no experience reward.
  const char* levels[] = {
      R"("level": 1, "cost_card_normal": 0, "cost_card_rare": 0, "cost_card_unique": 0, "cost_gold_normal": 0)",
      R"("level": 2, "cost_card_normal": 2, "cost_card_rare": 0, "cost_card_unique": 0, "cost_gold_normal": 20, "reward_exp_normal": 5)",
      R"("level": 3, "cost_card_normal": 4, "cost_card_rare": 2, "cost_card_unique": 0, "cost_gold_normal": 50, "reward_exp_normal": 10)",
      R"("level": 4, "cost_card_normal": 8, "cost_card_rare": 4, "cost_card_unique": 2, "cost_gold_normal": 100)",
      R"("level": 5, "cost_card_normal": 16, "cost_card_rare": 8, "cost_card_unique": 4, "cost_gold_normal": 200)",
  };
  // Keys count from 1, so level 1 is CardLevel_10001. The bound is the array's length, and a level
  // added above needs it raised.
  for (int i = 0; i < 5; ++i) asset.Row("CardLevel_1000" + std::to_string(i + 1), "CardLevel", levels[i]);

  asset.Row("Rune_UserHP", "Rune",
            R"("default_value": 0.1, "incrace_value": 0.05, "unlock_artifact_level": 1, "sort_index": 1)");
  asset.Row("Rune_CharacterInvincible", "Rune",
            R"("default_value": 1, "incrace_value": 0.5, "unlock_artifact_level": 2, "sort_index": 2)");
  asset.Row("Rune_SlingKillToMpRecovery", "Rune",
            R"("default_value": 1, "incrace_value": 1, "unlock_artifact_level": 3, "sort_index": 3)");
  asset.Row("RuneLevel_1", "RuneLevel", R"("level": 1, "cost_gold": 100, "reward_atk": 0.01, "upgrade_time": 60)");
  asset.Row("RuneLevel_2", "RuneLevel", R"("level": 2, "cost_gold": 200, "reward_atk": 0.02, "upgrade_time": 120)");
  asset.Row("RuneLevel_3", "RuneLevel", R"("level": 3, "cost_gold": 300, "reward_atk": 0.03, "upgrade_time": 180)");

  // This skin and Card_10001 name each other, through card_key here and skin_key_list there, so
  // the two keys must change together.
  asset.Row("Skin_1001", "Skin",
            R"("card_key": "Card_10001", "unlock_skin_level": 1, "price_type": "Gem", "sprite_name": "Img_Knight_Gold",)"
            R"( "stat_default_value": 0.1, "stat_bonus_increase": 0.05, "stat_bonus_increase_rate": 1, "stat_bonus_type": "Hp")");
  asset.Row("Skin_9001", "Skin",
            R"("card_key": "Card_10003", "unlock_skin_level": 0, "stat_default_value": 0.2, "stat_bonus_type": "Atk")");
  asset.Row("SkinLevel_1", "SkinLevel", R"("level": 1, "cost_gold": 10, "reward_hp": 0.01, "cost_skin_scroll": 10)");
  // 20.7 is the one scroll cost with a fraction, so a test can see what becomes of the part after
  // the point.
  asset.Row("SkinLevel_2", "SkinLevel", R"("level": 2, "cost_gold": 20, "reward_hp": 0.02, "cost_skin_scroll": 20.7)");
  asset.Row("SkinLevel_3", "SkinLevel", R"("level": 3, "cost_gold": 30, "reward_hp": 0.03, "cost_skin_scroll": 30)");
  asset.Row("Buff_101006", "Buff", R"("stat_default_value": 0.05, "stat_bonus_increase": 0.01, "stat_bonus_increase_rate": 1, "stat_bonus_type": "Atk")");
  asset.Row("Buff_101007", "Buff", R"("stat_default_value": 0.02, "stat_bonus_type": "Hp")");

  // The last list of an entry is optional and pairs names with numbers: Castle 3 has both
  // UserLevel 3 and Trophy 100, while Castle 1 has none.
  AddTownRows(asset, {
                         {"Castle", 1, {1.5, 60}},
                         {"Castle", 2, {3, 120}, {{"UserLevel", 2}}},
                         {"Castle", 3, {5, 180}, {{"UserLevel", 3}, {"Trophy", 100}}},
                         {"Artifact", 1, {2}, {{"CastleLevel", 2}}},
                         {"Artifact", 2, {3}},
                         {"Skin", 1, {2.5}},
                         {"Skin", 2, {3.5}},
                         {"GemMine", 1, {2, 12}},
                         {"TrophyShop", 1, {3}},
                         {"TrophyShop", 2, {5}},
                     });

  // The opening trophies must rise with the number. Arena 2 covers 100 to 299, while the second
  // PvP tier opens only at 200.
  asset.Row("Arena_1", "Arena", R"("arena_num": 1, "open_trophy": 0)");
  asset.Row("Arena_2", "Arena", R"("arena_num": 2, "open_trophy": 100)");
  asset.Row("Arena_3", "Arena", R"("arena_num": 3, "open_trophy": 300)");
  asset.Row("PvPTier_1", "PvPTier", R"("open_trophy": 0, "tire_num": 1)");
  asset.Row("PvPTier_2", "PvPTier", R"("open_trophy": 200, "tire_num": 2)");

  asset.Row("Tutorial_1", "Tutorial", R"("tutorial_type": "Battle")");
  asset.Row("Tutorial_2", "Tutorial", R"("tutorial_type": "Battle")");
  asset.Row("Tutorial_3", "Tutorial", R"("tutorial_type": "CardUpgrade")");
  asset.Row("Tutorial_4", "Tutorial", R"("tutorial_type": "GuideQuestStart")");
  asset.Row("Tutorial_5", "Tutorial", R"("tutorial_type": "GuideQuestFinish")");
  // Both passes get the same 60 steps, numbered from 1 in the key and in num alike.
  for (int i = 1; i <= 60; ++i) {
    asset.Row("BattlePass_" + std::to_string(i), "BattlePass", "\"num\": " + std::to_string(i));
    asset.Row("PvPBattlePass_" + std::to_string(i), "PvPBattlePass", "\"num\": " + std::to_string(i));
  }
  return asset;
}

}  // namespace qm::testing
