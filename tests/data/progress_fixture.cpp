/*
 * Builds one small set of game tables in memory, with round numbers that tests can work out by
 * hand. ProgressTables passes a single TableAsset through six builders, each of which adds rows as
 * a key, a table name and the inside of a JSON object. The builders share no other state and don't
 * read each other's rows, but the rows refer to one another by key, such as a shop row to a gift
 * or an arena reward to an arena. A key renamed in one builder must therefore be renamed in the
 * others too.
 */
#include "progress_fixture.h"

#include "town_rows.h"

namespace qm::testing {

namespace {

std::string Num(int n) { return std::to_string(n); }

// Adds the single values and lists that the game looks up by name. Several of them tie in with
// rows of other builders, so a change here can move a player into or out of a range set there, as
// with the starting gold and the personal shop packages.
void Tuning(TableAsset& asset) {
  // Puts v into the row without quotes, so "1.5" becomes the JSON number 1.5. A text value would
  // have to bring its own quotes. The name becomes part of the row key and has to match the name
  // used for the lookup letter by letter.
  auto value = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
  };
  value("USER_LEVEL", "1");
  value("USER_EXP", "0");
  value("USER_GOLD", "1000");
  value("USER_GEM", "100");
  value("USER_NEED_EXP", "100");
  value("USER_NEED_EXP_INCREACE", "50");
  value("USER_NEED_EXP_INCRACE_RATE", "1");
  value("REVIEW_POPUP_APPEAR_TROPHY", "300");
  value("PVP_TICKET_MAX_COUNT", "5");
  value("PVP_BATTLEPASS_ADD_TICKET_MAX_COUNT", "3");
  value("SEASON_TOTAL_DAY", "28");
  value("CARD_TROPHY_BONUS_LIMIT", "30");
  value("FREE_CARDPACK_REWARD_COOL_HOUR", "4");
  value("DUNGEON_CLEAR_TROPHY", "30");
  value("GROWTH_TROPHY_BOOSTER_RATE", "1.5");
  value("GROWTH_EXP_BOOSTER_RATE", "2");
  value("DAY_DUNGEON_CLEAR_REWARD_LIMIT", "3");
  // The three rates rise from 0.2 over 0.5 to 0.9, so an HP rate of 0.6 passes the first two and
  // misses the third. Keep them in rising order, or the stars no longer build on each other.
  value("STAGE_STAR1_HP_RATE", "0.2");
  value("STAGE_STAR2_HP_RATE", "0.5");
  value("STAGE_STAR3_HP_RATE", "0.9");
  value("PVP_CLEAR_CROWN", "20");
  value("PVP_CONTINUE_WIN_ADD_CROWN", "2");
  value("PVP_STAR2_HP_RATE", "0.5");
  value("PVP_STAR3_HP_RATE", "0.9");
  value("PVP_FAIL_CROWN", "15");
  value("BM_PIGBANK_MAX_GOLD", "1000");
  value("BM_PIGBANK_MAX_GOLD_INCRASE", "500");
  value("BM_PIGBANK_MAX_PURCHASE_COUNT", "2");
  value("QUEST_TASK_CHANGE_PRICE", "20");
  value("QUEST_TASK_REFLASH_ADS_COUNT", "2");
  value("QUEST_TASK_REFLASH_GEM_COUNT", "2");
  value("QUEST_TASK_REFLASH_PRICE", "30");
  value("ARENA_TAB_LOCK_LEVEL", "1");
  value("CARD_TAB_LOCK_LEVEL", "1");
  value("SHOP_TAB_LOCK_LEVEL", "1");
  // This level, the next one and that of ARENA_BATTLEPASS lie above the starting USER_LEVEL of 1,
  // while the other lock levels equal it. A new player thus meets both sides of the comparison.
  value("TAVRENDEL_TAB_LOCK_LEVEL", "2");
  value("CHALLANGE_TAB_LOCK_LEVEL", "3");
  value("ARENA_LEVELQUEST_LOCK_LEVEL", "1");
  value("ARENA_QUEST_LOCK_LEVEL", "1");
  value("ARENA_BATTLEPASS_LOCK_LEVEL", "2");
  // Takes a whole JSON array as text, brackets included, and inserts it as it is. The name lists
  // below go to asset.Row directly because they belong to another table, DefineNameList.
  auto list = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValueList_" + name, "DefineValueList", "\"list\": " + v);
  };
  list("SEASON_START_TIME", "[2026, 12, 1]");
  list("STUPID_PLAY_COUNT_RANGE", "[2.5]");
  list("SHOP_DAILY_FREE_AMOUNT_RANGE_1", "[1, 2]");
  // The ends of this range are not whole numbers, and those of the next one are equal. Code that
  // draws from the lists thus meets a case where rounding matters and one where the result is
  // fixed at 1.
  list("SHOP_DAILY_FREE_AMOUNT_RANGE_2", "[10.2, 19.9]");
  list("SHOP_DAILY_FREE_AMOUNT_RANGE_3", "[1, 1]");
  list("SHOP_DAILY_FREE_AMOUNT_RANGE_4", "[5, 8]");
  asset.Row("DefineNameList_FREE_CARDPACK_GIFT_KEYS", "DefineNameList", R"("list": ["Gift_GoldBox"])");
  // These three skins have Skin rows in Collection, and the gift keys in the list below have Gift
  // rows in Rewards. Both lists name the skins in the same order, so position 2 is Skin_9002 here
  // and Gift_Skin_9002 there. Keep the lists equally long and in step.
  asset.Row("DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS", "DefineNameList",
            R"("list": ["Skin_9001", "Skin_9002", "Skin_9003"])");
  asset.Row("DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_GIFT_KEYS", "DefineNameList",
            R"("list": ["Gift_Skin_9001", "Gift_Skin_9002", "Gift_Skin_9003"])");
}

// Adds cards, runes and skins with their level tables, then the town buildings. Tests that count
// or draw by grade depend on how many rows a grade has: four Normal cards, one of them a
// SideCharacter, and two each of Rare, Unique and Legend. Another card changes those pools.
void Collection(TableAsset& asset) {
  // extra goes right behind the last fixed column, so it must begin with a comma of its own, as
  // the is_default_deck texts do. Left out, it adds nothing and the object still closes correctly.
  // The key also serves as the card's name.
  auto card = [&](const std::string& key, const std::string& grade, const std::string& type, int arena,
                  const std::string& extra = "") {
    asset.Row(key, "Card",
              "\"card_type\": \"" + type + "\", \"grade_type\": \"" + grade + "\", \"gain_arena\": " + Num(arena) +
                  ", \"cost\": 3, \"name\": \"" + key + "\", \"name_key\": \"Localize_" + key + "\"" + extra);
  };
  card("Card_101", "Normal", "Character", 1, R"(, "is_default_deck": true)");
  card("Card_102", "Normal", "Character", 1, R"(, "is_default_deck": true)");
  // The only card with a gain_arena of 2. For a player in arena 1 it shows whether a draw heeds
  // that column, as the other cards have 1.
  card("Card_103", "Normal", "Skill", 2);
  card("Card_201", "Rare", "Character", 1);
  card("Card_202", "Rare", "Skill", 1);
  card("Card_301", "Unique", "Character", 1);
  card("Card_302", "Unique", "Character", 1);
  // The two Legend cards are the only ones with a reward_probability. The values 1 and 3 add up to
  // 4, so a draw weighted by them gives this card a quarter of the time and Card_402 three
  // quarters.
  card("Card_401", "Legend", "Character", 1, R"(, "reward_probability": 1)");
  card("Card_402", "Legend", "Character", 1, R"(, "reward_probability": 3)");
  card("Card_501", "Normal", "SideCharacter", 1);
  // Each entry is the inside of one CardLevel row, some of them joined from two adjacent literals,
  // where the comma at the end of the first half is needed. Level 1 lists no cost. Going to level
  // 2 with a Rare card is listed at 2 cards and 40 gold, to level 3 at 4 cards and 80 gold.
  const char* levels[] = {
      R"("level": 1)",
      R"("level": 2, "cost_card_normal": 2, "cost_card_rare": 2, "cost_card_unique": 2, "cost_card_legend": 1,)"
      R"( "cost_gold_normal": 20, "cost_gold_rare": 40, "cost_gold_unique": 80, "cost_gold_legend": 160)",
      R"("level": 3, "cost_card_normal": 4, "cost_card_rare": 4, "cost_card_unique": 4, "cost_card_legend": 2,)"
      R"( "cost_gold_normal": 50, "cost_gold_rare": 80, "cost_gold_unique": 160, "cost_gold_legend": 320)",
  };
  // The bound of 3 is the length of levels written by hand, so a further level needs both changed.
  // Row keys count from 1 while the array counts from 0: levels[0] becomes CardLevel_1.
  for (int i = 0; i < 3; ++i) asset.Row("CardLevel_" + Num(i + 1), "CardLevel", levels[i]);

  // max_level is 3 for all runes, which matches the three RuneLevel rows added below. Raising it
  // means adding rows there, or the upper levels have no cost to look up.
  auto rune = [&](const std::string& key, const std::string& grade, int index) {
    asset.Row(key, "Rune",
              "\"grade_type\": \"" + grade + "\", \"max_level\": 3, \"default_value\": 1, \"sort_index\": " + Num(index) +
                  ", \"unlock_artifact_level\": 1");
  };
  rune("Rune_UserHP", "Normal", 1);
  rune("Rune_SlingAtk", "Normal", 2);
  rune("Rune_CastleHP", "Rare", 3);
  rune("Rune_ManaRegen", "Unique", 4);
  rune("Rune_Lucky", "Legend", 5);
  // The gold cost is 100 times the level, so the rows hold 100, 200 and 300. Different amounts per
  // level make it visible in a test which row was used.
  for (int i = 1; i <= 3; ++i) {
    asset.Row("RuneLevel_" + Num(i), "RuneLevel",
              "\"level\": " + Num(i) + ", \"cost_gold\": " + Num(100 * i) + ", \"upgrade_time\": 60");
  }

  asset.Row("Skin_1001", "Skin", R"("card_key": "Card_101", "unlock_skin_level": 1, "price_type": "Gem")");
  // The skins named by the two PVP_PASS lists in Tuning. All three belong to Card_301 and have an
  // unlock_skin_level of 0, unlike Skin_1001 with its level of 1 and its price type.
  for (const char* key : {"Skin_9001", "Skin_9002", "Skin_9003"}) {
    asset.Row(key, "Skin", R"("card_key": "Card_301", "unlock_skin_level": 0)");
  }
  for (int i = 1; i <= 3; ++i) {
    asset.Row("SkinLevel_" + Num(i), "SkinLevel", "\"level\": " + Num(i) + ", \"cost_gold\": 10");
  }
  asset.Row("Buff_101006", "Buff", R"("stat_default_value": 0.05, "stat_bonus_type": "Atk")");

  AddTownRows(asset, {
                         {"Castle", 1, {1, 60}},
                         {"Castle", 2, {2, 120}},
                         {"Artifact", 1, {2}},
                         {"Skin", 1, {2}},
                         {"Skin", 2, {3}},
                         {"GemMine", 1, {2, 12}},
                         {"TrophyShop", 1, {3}},
                     });
}

// Adds the trophy ladders, whose rows have to agree on their thresholds. Arenas open at 0, 100 and
// 300 trophies, so the ArenaLevel row at 100 is the first of arena 2, and the ArenaReward row at
// 150 lies between the openings of arenas 2 and 3. Moving an opening means checking both tables.
void Ladders(TableAsset& asset) {
  asset.Row("Arena_1", "Arena",
            R"("arena_num": 1, "open_trophy": 0, "reward_exp": 20, "reward_gold": 101, "reward_gem": 3,)"
            R"( "reward_skin_scroll": 4, "reward_pig_gold": 30, "stupid_condition_failed_count": 2)");
  asset.Row("Arena_2", "Arena",
            R"("arena_num": 2, "open_trophy": 100, "reward_exp": 30, "reward_gold": 200, "reward_gem": 5,)"
            R"( "reward_skin_scroll": 6, "reward_pig_gold": 40)");
  asset.Row("Arena_3", "Arena", R"("arena_num": 3, "open_trophy": 300, "reward_exp": 40, "reward_gold": 300)");
  asset.Row("ArenaLevel_1", "ArenaLevel", R"("arena": 1, "trophy": 0, "monster_level": 1)");
  asset.Row("ArenaLevel_2", "ArenaLevel", R"("arena": 1, "trophy": 50, "monster_level": 1.5)");
  asset.Row("ArenaLevel_3", "ArenaLevel", R"("arena": 2, "trophy": 100, "monster_level": 2)");
  asset.Row("ArenaReward_1", "ArenaReward", R"("num": 1, "arena_num": 1, "trophy": 30, "amount": 1, "gift_key": "Gift_Gold100")");
  asset.Row("ArenaReward_2", "ArenaReward", R"("num": 2, "arena_num": 1, "trophy": 60, "amount": 1, "gift_key": "Gift_Gem")");
  // num counts within an arena and starts again at 1, while the number in the row key runs on. Row
  // ArenaReward_3 is thus reward 1 of arena 2, and num alone does not identify a reward.
  asset.Row("ArenaReward_3", "ArenaReward", R"("num": 1, "arena_num": 2, "trophy": 150, "amount": 1, "gift_key": "Gift_Gem")");
  asset.Row("PvPTier_1", "PvPTier", R"("open_trophy": 0, "tire_num": 1, "reward_gold": 50)");
  asset.Row("PvPTier_2", "PvPTier", R"("open_trophy": 100, "tire_num": 2, "reward_gold": 80)");
  asset.Row("PvPTier_3", "PvPTier", R"("open_trophy": 300, "tire_num": 3, "reward_gold": 120)");
  asset.Row("PvPReward_1", "PvPReward", R"("num": 1, "pvp_tier": 1, "pvp_trophy": 20, "amount": 1, "gift_key": "Gift_Gem")");
}

// Adds the gifts that other tables name by key, and the boxes that hold cards or runes. A gift row
// says what kind of thing is given; the amount comes from the row that refers to it, so Gift_Gem
// serves for 20 as well as for 100.
void Rewards(TableAsset& asset) {
  // The three lists run in parallel: entry i of the weights, types and keys describes one outcome.
  // The gifts here have one outcome each and keep the default weight list of one entry, so no
  // chance is involved in what they give. A gift with two types needs two keys and two weights.
  auto gift = [&](const std::string& key, const std::string& types, const std::string& keys,
                  const std::string& weights = "[1]") {
    asset.Row(key, "Gift",
              "\"reward_probability_list\": " + weights + ", \"reward_type_list\": " + types +
                  ", \"reward_key_list\": " + keys);
  };
  gift("Gift_Gold100", R"(["Gold"])", R"([""])");
  gift("Gift_GoldRate", R"(["GoldRate"])", R"([""])");
  gift("Gift_Gem", R"(["Gem"])", R"([""])");
  gift("Gift_GemRate", R"(["GemRate"])", R"([""])");
  gift("Gift_Exp", R"(["Exp"])", R"([""])");
  gift("Gift_SkinScroll", R"(["SkinScroll"])", R"([""])");
  gift("Gift_SkinScrollRate", R"(["SkinScrollRate"])", R"([""])");
  gift("Gift_Card_101", R"(["Card"])", R"(["Card_101"])");
  gift("Gift_PvPTicket", R"(["PvPTicket"])", R"([""])");
  gift("Gift_GoldBox", R"(["GoldBox"])", R"([""])");
  gift("Gift_WoodBox", R"(["WoodBox"])", R"([""])");
  gift("Gift_NormalBundle", R"(["NormalCardBundle"])", R"([""])");
  gift("Gift_RareBundle", R"(["RareCardBundle"])", R"([""])");
  gift("Gift_UniqueBundle", R"(["UniqueCardBundle"])", R"([""])");
  gift("Gift_RuneBundle", R"(["NormalRuneBundle"])", R"([""])");
  gift("Gift_QuestDaily_1", R"(["Gold"])", R"([""])");
  gift("Gift_QuestDaily_2", R"(["Gem"])", R"([""])");
  gift("Gift_QuestDaily_3", R"(["WoodBox"])", R"([""])");
  gift("Gift_ExpBooster", R"(["ExpBooster"])", R"([""])");
  gift("Gift_TrophyBooster", R"(["TrophyBooster"])", R"([""])");
  gift("Gift_CardPackBooster", R"(["CardPackBooster"])", R"([""])");
  gift("Gift_TrophyTradeBooster", R"(["TrophyTradeBooster"])", R"([""])");
  gift("Gift_NoAds", R"(["NoAds"])", R"([""])");
  // Builds the three gifts that the GIFT_KEYS list in Tuning names. For i = 2 the row is
  // Gift_Skin_9002 and gives Skin_9002.
  for (int i = 1; i <= 3; ++i) gift("Gift_Skin_900" + Num(i), R"(["Skin"])", "[\"Skin_900" + Num(i) + "\"]");

  auto box = [&](const std::string& key, const std::string& columns) { asset.Row(key, "RewardBox", columns); };
  // Card boxes: gold and gems, then Normal and Rare cards.
  for (int i = 1; i <= 6; ++i) {
    // The digit is appended to the key as text, so the rows are RewardBox_10001 to
    // RewardBox_10006. This works for one digit only: a tenth box would become RewardBox_100010.
    box("RewardBox_1000" + Num(i),
        R"("gold_rate": 1, "gem_min": 2, "gem_max": 5, "normal_default": 10, "normal_incrace_rate": 1.5,)"
        R"( "normal_kind_count": 2, "normal_probability": 1, "rare_default": 2, "rare_incrace_rate": 1,)"
        R"( "rare_kind_count": 1, "rare_probability": 1)");
  }
  // Artifact boxes: more kinds than there are Normal runes.
  for (int i = 1; i <= 4; ++i) {
    // Asks for 5 kinds where Collection has just two Normal runes, so a draw has to cope with
    // running out of different ones.
    box("RewardBox_2000" + Num(i), R"("normal_default": 6, "normal_kind_count": 5, "normal_probability": 1)");
  }
  // Shop card boxes ignore the arena a card is gained at.
  for (int i = 1; i <= 3; ++i) {
    box("RewardBox_11000" + Num(i), R"("normal_default": 9, "normal_kind_count": 3, "normal_probability": 1)");
  }
  const char* grades[] = {"normal", "rare", "unique", "legend"};
  // Adds two boxes for each grade, with the grade in front of the column names. For i = 1 these
  // are RewardBox_210002 with rare_default and rare_probability, and RewardBox_220002, which also
  // has a rare_kind_count of 2. The order of grades thus decides the last digit of the key.
  for (int i = 0; i < 4; ++i) {
    const std::string g = grades[i];
    box("RewardBox_21000" + Num(i + 1), "\"" + g + "_default\": 1, \"" + g + "_probability\": 1");
    box("RewardBox_22000" + Num(i + 1),
        "\"" + g + "_default\": 1, \"" + g + "_kind_count\": 2, \"" + g + "_probability\": 1");
  }
}

// Adds the shop offers and the products behind those paid in cash. leaveOut holds full row keys
// and lets a test build a shop without certain offers. A key that matches no row has no effect and
// raises no error, so a misspelt one leaves the shop complete.
void Shop(TableAsset& asset, const std::set<std::string>& leaveOut) {
  // The shop type is followed by a comma and then by columns, so columns must hold at least one
  // entry for the row to stay valid JSON.
  auto shop = [&](const std::string& key, const std::string& type, const std::string& columns) {
    if (leaveOut.count(key)) return;
    asset.Row(key, "Shop", "\"shop_type\": \"" + type + "\", " + columns);
  };
  shop("Shop_Gold_1", "Gold", R"("price_type": "Gem", "price": 10, "gift_key_list": ["Gift_Gold100"], "amount_min_list": [1])");
  shop("Shop_Gem_1", "Gem",
       R"("price_type": "Cash", "inapp_key": "InAppConsumableGem_1", "gift_key_list": ["Gift_Gem"], "amount_min_list": [100])");
  shop("Shop_CardBox_1", "CardBox", R"("price_type": "Gem", "gift_key_list": ["Gift_GoldBox"], "amount_min_list": [1])");
  shop("Shop_Daily_1", "Daily",
       R"("number": 1, "price_type": "Free", "gift_key_list": ["Gift_Gem", "Gift_GoldRate"], "amount_min_list": [1])");
  // Shares number 2 with Shop_Daily_2b; they differ in arena_condition, 1 against 3, and in the
  // card bundle. Code that fills this slot has to choose between them by arena, so the number
  // alone does not lead to one row.
  shop("Shop_Daily_2a", "Daily",
       R"("number": 2, "arena_condition": 1, "price_type": "Gold", "gift_key_list": ["Gift_NormalBundle"],)"
       R"( "amount_min_list": [10], "amount_max_list": [20])");
  shop("Shop_Daily_2b", "Daily",
       R"("number": 2, "arena_condition": 3, "price_type": "Gold", "gift_key_list": ["Gift_RareBundle"],)"
       R"( "amount_min_list": [10], "amount_max_list": [20])");
  shop("Shop_Daily_3", "Daily",
       R"("number": 3, "price_type": "Gold", "gift_key_list": ["Gift_NormalBundle"], "amount_min_list": [10], "amount_max_list": [20])");
  shop("Shop_Daily_4", "Daily", R"("number": 4, "price_type": "Gem", "gift_key_list": ["Gift_GoldBox"], "amount_min_list": [1])");
  shop("Shop_Daily_5", "Daily",
       R"("number": 5, "price_type": "Gold", "gift_key_list": ["Gift_Gem"], "amount_min_list": [10], "amount_max_list": [20])");
  shop("Shop_Daily_6", "Daily", R"("number": 6, "price_type": "Gold", "gift_key_list": ["Gift_RuneBundle"], "amount_min_list": [3])");
  shop("Shop_BattlePass_1", "BattlePassPackage",
       R"("purchase_count": 1, "price_type": "Cash", "inapp_key": "InAppConsumableBattlePass_1",)"
       R"( "gift_key_list": ["Gift_Gem"], "amount_min_list": [50])");
  shop("Shop_PvPBattlePass_1", "PvPBattlePassPackage",
       R"("purchase_count": 1, "price_type": "Cash", "inapp_key": "InAppConsumablePvPBattlePass_1",)"
       R"( "gift_key_list": ["Gift_Gem"], "amount_min_list": [50])");
  // Two gifts with one amount each, paired by position: 1.9 for Gift_Gem and 2 for Gift_Gold100.
  // The fraction makes a difference between rounding and cutting off visible, as 2 against 1.
  shop("Shop_Arena_1", "ArenaPackage",
       R"("purchase_count": 1, "arena_condition": 1, "price_type": "Cash", "inapp_key": "InAppNonConsumableArenaPackage_1",)"
       R"( "gift_key_list": ["Gift_Gem", "Gift_Gold100"], "amount_min_list": [1.9, 2])");
  shop("Shop_Arena_2", "ArenaPackage",
       R"("purchase_count": 1, "arena_condition": 2, "price_type": "Cash", "inapp_key": "InAppNonConsumableArenaPackage_2",)"
       R"( "gift_key_list": ["Gift_WoodBox"], "amount_min_list": [1])");
  shop("Shop_Personal_1", "PersonalPackage",
       R"("priority": 1, "purchase_cooltime_day": 1, "price_type": "Cash", "inapp_key": "InAppConsumablePersonal_1",)"
       R"( "condition_type": "GoldPossess", "condition_min": 0, "condition_max": 5000, "gift_key_list": ["Gift_Gem"], "amount_min_list": [30])");
  // Has the higher priority number of the two personal packages but asks for 1000 to 9999 gems.
  // With the starting 1000 gold and 100 gems a player fits the range of Shop_Personal_1, 0 to 5000
  // gold, and not this one. Raising USER_GEM to 1000 would make both fit.
  shop("Shop_Personal_2", "PersonalPackage",
       R"("priority": 5, "purchase_cooltime_day": 1, "price_type": "Gem", "condition_type": "GemPossess",)"
       R"( "condition_min": 1000, "condition_max": 9999, "gift_key_list": ["Gift_Gold100"], "amount_min_list": [500])");
  // The two period packages have the same limits and differ in priority and amount, so 10 or 20
  // gems tells which one was chosen. Like two of the boosters below, they cost cash but name no
  // inapp_key.
  shop("Shop_Period_1", "PeriodPackage",
       R"("priority": 1, "purchase_count": 1, "purchase_time_day": 3, "price_type": "Cash", "gift_key_list": ["Gift_Gem"], "amount_min_list": [10])");
  shop("Shop_Period_2", "PeriodPackage",
       R"("priority": 2, "purchase_count": 1, "purchase_time_day": 3, "price_type": "Cash", "gift_key_list": ["Gift_Gem"], "amount_min_list": [20])");
  shop("Shop_Booster_Exp", "GrowthBoosterPackage",
       R"("purchase_count": 1, "price_type": "Cash", "inapp_key": "InAppNonConsumableExpBooster_1",)"
       R"( "gift_key_list": ["Gift_ExpBooster"], "amount_min_list": [1])");
  shop("Shop_Booster_Trophy", "GrowthBoosterPackage",
       R"("purchase_count": 1, "arena_condition": 2, "price_type": "Cash", "inapp_key": "InAppNonConsumableTrophyBooster_1",)"
       R"( "gift_key_list": ["Gift_TrophyBooster"], "amount_min_list": [1])");
  shop("Shop_Booster_CardPack", "GrowthBoosterPackage",
       R"("purchase_count": 1, "purchase_time_day": 1, "price_type": "Cash", "gift_key_list": ["Gift_CardPackBooster"], "amount_min_list": [1])");
  shop("Shop_Booster_Trade", "GrowthBoosterPackage",
       R"("purchase_count": 1, "price_type": "Cash", "gift_key_list": ["Gift_TrophyTradeBooster"], "amount_min_list": [1])");
  shop("Shop_Scroll_1", "Scroll", R"("price_type": "Gem", "gift_key_list": ["Gift_SkinScroll"], "amount_min_list": [10])");
  shop("Shop_PvPTicket_1", "PvPTicket",
       R"("purchase_count": 2, "price_type": "Gem", "gift_key_list": ["Gift_PvPTicket"], "amount_min_list": [1])");
  shop("Shop_NoAds_1", "NoAdsPackage",
       R"("purchase_count": 1, "price_type": "Cash", "inapp_key": "InAppNonConsumableNoAds_1",)"
       R"( "gift_key_list": ["Gift_NoAds"], "amount_min_list": [1])");
  // The one shop row without a gift list, so code that walks over all shop rows must not count on
  // finding one.
  shop("Shop_PigBank_1", "PigBank", R"("price_type": "Cash", "inapp_key": "InAppConsumablePigBank_1")");

  // The keys must equal the inapp_key texts of the shop rows above, since that is what links an
  // offer to its product type. leaveOut is not applied here: leaving out Shop_Gem_1 still leaves
  // its product in the table.
  auto product = [&](const std::string& key, const std::string& type) {
    asset.Row(key, "InApp", "\"product_type\": \"" + type + "\"");
  };
  product("InAppConsumableGem_1", "Consumable");
  product("InAppConsumableBattlePass_1", "Consumable");
  product("InAppConsumablePvPBattlePass_1", "Consumable");
  product("InAppNonConsumableArenaPackage_1", "NonConsumable");
  product("InAppNonConsumableArenaPackage_2", "NonConsumable");
  product("InAppConsumablePersonal_1", "Consumable");
  product("InAppNonConsumableExpBooster_1", "NonConsumable");
  product("InAppNonConsumableTrophyBooster_1", "NonConsumable");
  product("InAppNonConsumableNoAds_1", "NonConsumable");
  product("InAppConsumablePigBank_1", "Consumable");
}

// Adds quests, daily attendance, both battle passes, guides and tutorial chapters. Most amounts
// are computed from the row number, so a test can work out the expected reward without looking it
// up.
void Progression(TableAsset& asset) {
  // Each task pays 50 through Gift_Gold100 and 10 through Gift_Exp, and the columns passed in hold
  // only what sets it apart. count_min and count_max are equal in all six tasks, so a target drawn
  // between them is certain.
  auto task = [&](const std::string& key, const std::string& columns) {
    asset.Row(key, "QuestTask",
              "\"gift_key_1\": \"Gift_Gold100\", \"reward_amount_1\": 50, \"gift_key_exp\": \"Gift_Exp\","
              " \"reward_amount_exp\": 10, " + columns);
  };
  task("QuestTask_1", R"("condition_level": 1, "timing_type": "EnemyKill", "count_type": "Accumulate", "count_min": 5, "count_max": 5)");
  task("QuestTask_2", R"("condition_level": 1, "timing_type": "CardUse", "count_type": "Accumulate", "check_type": "CardGrade",)"
                      R"( "check_value": 1, "count_min": 3, "count_max": 3)");
  task("QuestTask_3", R"("condition_level": 1, "timing_type": "StagePlay", "count_type": "Accumulate", "count_min": 2, "count_max": 2)");
  task("QuestTask_4", R"("condition_level": 1, "timing_type": "EnemyKill", "count_type": "Accumulate", "check_type": "Sling",)"
                      R"( "count_min": 3, "count_max": 3)");
  // The only task with a condition_level above 1. Below level 5 the other five are left to choose
  // from.
  task("QuestTask_5", R"("condition_level": 5, "timing_type": "PvPClear", "count_type": "Accumulate", "count_min": 1, "count_max": 1)");
  task("QuestTask_6", R"("condition_level": 1, "timing_type": "CardUse", "count_type": "Arrive", "check_type": "CardKey",)"
                      R"( "check_name": "Card_101", "count_min": 10, "count_max": 10)");
  for (int level = 1; level <= 10; ++level) {
    asset.Row("LevelQuest_" + Num(level), "LevelQuest",
              "\"level\": " + Num(level) + ", \"amount\": " + Num(10 * level) + ", \"gift_key\": \"Gift_Gem\"");
  }
  for (int day = 1; day <= 7; ++day) {
    // Starts without a comma at the end, so each branch below begins with its own. Day 3 has the
    // fractional amount 2.5 and the arena rate flag, day 7 a box, and the others 100 times the
    // day, such as 500 on day 5.
    std::string columns = "\"day\": " + Num(day);
    if (day == 3) {
      columns += R"(, "is_amount_arena_rate": true, "amount_min_list": [2.5], "gift_key_list": ["Gift_Gem"])";
    } else if (day == 7) {
      columns += R"(, "amount_min_list": [1], "gift_key_list": ["Gift_GoldBox"])";
    } else {
      columns += ", \"amount_min_list\": [" + Num(100 * day) + "], \"gift_key_list\": [\"Gift_Gold100\"]";
    }
    asset.Row("Attendance_" + Num(day), "Attendance", columns);
  }
  for (int num = 1; num <= 20; ++num) {
    const std::string common = "\"num\": " + Num(num) + ", \"free_gift_key\": \"Gift_Gold100\", \"free_amount\": 100";
    asset.Row("BattlePass_" + Num(num), "BattlePass", common + R"(, "premium_gift_key": "Gift_Gem", "premium_amount": 10)");
    // Row 5 of the PvP pass names a list from Tuning where other rows name a gift. Code that looks
    // up premium_gift_key directly in the Gift table finds nothing for it and has to go through
    // the list first. The plain battle pass has no such row.
    const std::string premium = num == 5 ? R"(, "premium_gift_key": "DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS", "premium_amount": 30)"
                                         : R"(, "premium_gift_key": "Gift_Gem", "premium_amount": 10)";
    asset.Row("PvPBattlePass_" + Num(num), "PvPBattlePass", common + premium);
  }
  asset.Row("Guide_1", "Guide", R"("num": 1, "guide_type": "BattleWin", "start_count": 0, "end_count": 2, "gift_key_list": ["Gift_Gem"], "amount_min_list": [20])");
  asset.Row("Guide_2", "Guide", R"("num": 2, "guide_type": "UserLevel", "start_count": 5, "end_count": 10, "gift_key_list": ["Gift_Gem"], "amount_min_list": [20])");
  asset.Row("Guide_3", "Guide", R"("num": 3, "guide_type": "PvPPlay", "start_count": 0, "end_count": 1, "gift_key_list": ["Gift_Gem"], "amount_min_list": [20])");
  const char* chapters[] = {"Battle", "Battle", "CardUpgrade", "GuideQuestStart", "GuideQuestFinish", "LevelQuest",
                            "BattlePass", "Quest", "Shop", "Tavrendel", "ChallengePvP"};
  // The bound of 11 must match the length of chapters. The row number comes from the position, and
  // Battle stands there twice, so Tutorial_1 and Tutorial_2 share a type and only the key tells
  // them apart.
  for (int i = 0; i < 11; ++i) {
    asset.Row("Tutorial_" + Num(i + 1), "Tutorial", std::string("\"tutorial_type\": \"") + chapters[i] + "\"");
  }
}

}  // namespace

// Builds a new asset on each call, so a test may change its copy without touching another's. The
// set reaches only the shop rows; gifts, products and all other tables stay complete whatever it
// holds.
TableAsset ProgressTables(const std::set<std::string>& leaveOutShopRows) {
  TableAsset asset;
  Tuning(asset);
  Collection(asset);
  Ladders(asset);
  Rewards(asset);
  Shop(asset, leaveOutShopRows);
  Progression(asset);
  return asset;
}

}  // namespace qm::testing
