// Every row the game cannot run without: the keys its code reads by name
// (screens, battle, services and data), the keys it builds from a prefix and
// a number, and the ladder rows the saved profile's records are reconciled
// against (a missing ladder row would drop the player's records of it). The
// start-up stops before the profile is loaded when one is missing, and the
// content test demands them all of the shipped asset.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The keys named one by one; a key one of the ranges of BuiltContentKeys()
// gives is left to the range, so each stands in one place.
inline constexpr std::string_view kNamedTextKeys[] = {
    "Localize_ATT_Confirm", "Localize_ATT_Desc_1", "Localize_ATT_Desc_2", "Localize_ATT_Desc_3",
    "Localize_ATT_Speech", "Localize_ATT_Title", "Localize_Battle_3", "Localize_Battle_4", "Localize_Card_4",
    "Localize_Common_10", "Localize_Common_126", "Localize_Common_138", "Localize_Common_148", "Localize_Common_149",
    "Localize_Common_15", "Localize_Common_152", "Localize_Common_153", "Localize_Common_154", "Localize_Common_155",
    "Localize_Common_157", "Localize_Common_158", "Localize_Common_159", "Localize_Common_169", "Localize_Common_170",
    "Localize_Common_171", "Localize_Common_172", "Localize_Common_173", "Localize_Common_175", "Localize_Common_176",
    "Localize_Common_18", "Localize_Common_182", "Localize_Common_185", "Localize_Common_19", "Localize_Common_191",
    "Localize_Common_197", "Localize_Common_20", "Localize_Common_200", "Localize_Common_201", "Localize_Common_202",
    "Localize_Common_210", "Localize_Common_219", "Localize_Common_22", "Localize_Common_222", "Localize_Common_224",
    "Localize_Common_23", "Localize_Common_231", "Localize_Common_233", "Localize_Common_234", "Localize_Common_237",
    "Localize_Common_24", "Localize_Common_245", "Localize_Common_246", "Localize_Common_25", "Localize_Common_259",
    "Localize_Common_260", "Localize_Common_274", "Localize_Common_276", "Localize_Common_28", "Localize_Common_280",
    "Localize_Common_284", "Localize_Common_285", "Localize_Common_289", "Localize_Common_292", "Localize_Common_30",
    "Localize_Common_305", "Localize_Common_31", "Localize_Common_314", "Localize_Common_32", "Localize_Common_322",
    "Localize_Common_323", "Localize_Common_325", "Localize_Common_327", "Localize_Common_328", "Localize_Common_329",
    "Localize_Common_33", "Localize_Common_330", "Localize_Common_331", "Localize_Common_335", "Localize_Common_339",
    "Localize_Common_34", "Localize_Common_341", "Localize_Common_35", "Localize_Common_36", "Localize_Common_37",
    "Localize_Common_39", "Localize_Common_4", "Localize_Common_40", "Localize_Common_43", "Localize_Common_44",
    "Localize_Common_46", "Localize_Common_47", "Localize_Common_51", "Localize_Common_52", "Localize_Common_53",
    "Localize_Common_54", "Localize_Common_55", "Localize_Common_56", "Localize_Common_6", "Localize_Common_76",
    "Localize_Common_8", "Localize_Common_9", "Localize_Language_1", "Localize_Null_0",
    "Localize_Popup_King_Advice_1", "Localize_Popup_King_Advice_2", "Localize_Popup_King_Advice_3",
    "Localize_Popup_King_Advice_4", "Localize_Profile_1", "Localize_Profile_2", "Localize_Profile_3",
    "Localize_Profile_4", "Localize_Profile_5", "Localize_Profile_6", "Localize_Profile_7", "Localize_PushMessage_1", "Localize_PushMessage_2", "Localize_Result_1",
    "Localize_PushMessage_3", "Localize_PushMessage_4", "Localize_PushMessage_5", "Localize_PushMessage_6",
    "Localize_PushMessage_7", "Localize_PushMessage_8", "Localize_Quest_NoOtherTask", "Localize_Rune_3", "Localize_StatStringValue_1",
    "Localize_StatStringValue_10", "Localize_StatStringValue_11", "Localize_StatStringValue_2",
    "Localize_StatStringValue_4", "Localize_Tip_Beginner_3", "Localize_Toast_1", "Localize_Toast_10",
    "Localize_Toast_11", "Localize_Toast_12", "Localize_Toast_13", "Localize_Toast_14", "Localize_Toast_15",
    "Localize_Toast_16", "Localize_Toast_17", "Localize_Toast_18", "Localize_Toast_19", "Localize_Toast_2",
    "Localize_Toast_20", "Localize_Toast_21", "Localize_Toast_22", "Localize_Toast_24", "Localize_Toast_25",
    "Localize_Toast_26", "Localize_Toast_27", "Localize_Toast_28", "Localize_Toast_29", "Localize_Toast_3",
    "Localize_Toast_30", "Localize_Toast_34", "Localize_Toast_35", "Localize_Toast_36", "Localize_Toast_37",
    "Localize_Collection_ScrollInfo", "Localize_SlingCheer_1", "Localize_SlingCheer_2", "Localize_SlingCheer_3",
    "Localize_Toast_38", "Localize_Toast_4", "Localize_Toast_45", "Localize_Toast_46", "Localize_Toast_47",
    "Localize_Toast_48", "Localize_Toast_49", "Localize_Toast_5", "Localize_Toast_50", "Localize_Toast_51",
    "Localize_Toast_52", "Localize_Toast_56", "Localize_Toast_57", "Localize_Toast_58", "Localize_Toast_59",
    "Localize_Toast_6", "Localize_Toast_60", "Localize_Toast_61", "Localize_Toast_62", "Localize_Toast_64",
    "Localize_Toast_65", "Localize_Toast_66", "Localize_Toast_67", "Localize_Toast_7", "Localize_Toast_70",
    "Localize_Toast_71", "Localize_Toast_72", "Localize_Toast_73", "Localize_Toast_74", "Localize_Toast_76",
    "Localize_Toast_77", "Localize_Toast_78", "Localize_Toast_79", "Localize_Toast_8", "Localize_Toast_9",
    "Localize_DebugStat_Level", "Localize_Option_Version", "Localize_Toast_CloudLoadRefused", "Localize_Toast_CloudSaveFailed",
    "Localize_ToolTip_11", "Localize_ToolTip_12", "Localize_ToolTip_13", "Localize_ToolTip_14", "Localize_ToolTip_16",
    "Localize_ToolTip_17", "Localize_ToolTip_18", "Localize_ToolTip_19", "Localize_ToolTip_20", "Localize_ToolTip_21",
    "Localize_ToolTip_22", "Localize_ToolTip_23", "Localize_ToolTip_29", "Localize_ToolTip_9",
};

// Each entry is a complete key, compared as it stands, with no prefix added. CheckContent asks
// only whether a row with that key exists, so an entry here says nothing about what the row holds.
// The entries are in text order, not number order, which is why Sound_SFX_UI_3 follows
// Sound_SFX_UI_28. The order has no effect on whether the check passes, only on how absent keys
// are listed. kNamedKeyLists takes the array as a span and reads its length from the type, so a
// key can be added without changing a count anywhere.
inline constexpr std::string_view kNamedSoundKeys[] = {
    "Sound_BGM_Dungeon_7", "Sound_BGM_Main_1", "Sound_BGM_Prologue_1", "Sound_SFX_Action_10", "Sound_SFX_Action_11",
    "Sound_SFX_Action_12", "Sound_SFX_Action_41", "Sound_SFX_Action_42", "Sound_SFX_Action_43", "Sound_SFX_Action_44",
    "Sound_SFX_Action_48", "Sound_SFX_Action_49", "Sound_SFX_Action_56", "Sound_SFX_Action_59", "Sound_SFX_Action_60",
    "Sound_SFX_Action_9", "Sound_SFX_Common_7", "Sound_SFX_UI_1", "Sound_SFX_UI_13", "Sound_SFX_UI_22",
    "Sound_SFX_UI_23", "Sound_SFX_UI_24", "Sound_SFX_UI_25", "Sound_SFX_UI_28", "Sound_SFX_UI_3", "Sound_SFX_UI_33",
    "Sound_SFX_UI_34",
};

// An entry here demands that the row exists; its range is a separate matter. CheckContent walks
// every row of the DefineValue dictionary, so a tuning row that is not listed here is held within
// its range too. The spelling counts twice: it must equal the table's key, and TuningRangeOf picks
// the range from it. DefineValue_PVP_WIN_REWARD_GOLD_PROBAILITY is kept within 0 to 1 only because
// that function tests for this spelling as well, and an ending such as "_MIN" is what allows a
// negative value. Renaming a key can therefore change its range without any other edit.
inline constexpr std::string_view kNamedTuningKeys[] = {
    "DefineNameList_FREE_CARDPACK_GIFT_KEYS", "DefineNameList_LAUNCH_FIRST_CARD_IGNORE",
    "DefineNameList_PVP_DAILY_DECK_INVEN_POOL", "DefineNameList_PVP_DAILY_DECK_POOL",
    "DefineNameList_PVP_ENEMY_DECK_CONCEP_KEYS", "DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_GIFT_KEYS",
    "DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS", "DefineName_TURRET_ACTION_KEY",
    "DefineValueList_BM_SUMMERY_BRONZEBOX_ADS_GOLDRATE", "DefineValueList_BM_SUMMERY_GOLD_ADS_OPEN_TIER_PROBABILITY",
    "DefineValueList_BM_SUMMERY_SILVERBOX_ADS_GOLDRATE", "DefineValueList_BM_SUMMERY_WOODBOX_ADS_GOLDRATE",
    "DefineValueList_CITIZEN_SPAWN_COOLTIME_RANGE", "DefineValueList_MONSTER_SLING_DISTANCE_RANGE",
    "DefineValueList_NICKNAME_RANGE", "DefineValueList_PVP_ENEMY_DECK_CONCEPT_PROBABILITYS",
    "DefineValueList_PVP_MPSTRATEGY_PROBATILITYS", "DefineValueList_SEASON_START_TIME",
    "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_1", "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_2",
    "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_3", "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_4",
    "DefineValueList_STUPID_PLAY_COUNT_RANGE", "DefineValue_ARENA_BATTLEPASS_LOCK_LEVEL",
    "DefineValue_ARENA_LEVELQUEST_LOCK_LEVEL", "DefineValue_ARENA_QUEST_LOCK_LEVEL",
    "DefineValue_ARENA_TAB_LOCK_LEVEL", "DefineValue_ARTIFACT_GEM_COST_RATE", "DefineValue_ATKRANGE_SMALL",
    "DefineValue_ATKSPEED_LARGE", "DefineValue_ATKSPEED_MEDIUM", "DefineValue_ATTACK_KNOCKBACK_DURATION",
    "DefineValue_BIGIINER_TIP_APPEAR_TROPHY", "DefineValue_BM_ARENAPACKAGE_SHOTCUT_OPEN_TROPHY",
    "DefineValue_BM_BATTLE_CLEAR_PROMOTION_OPEN_PROBABILITY", "DefineValue_BM_BATTLE_RESULT_ADCHANCE_GEM_RATE",
    "DefineValue_BM_BATTLE_RESULT_ADCHANCE_GOLD_PROBABILITY", "DefineValue_BM_BATTLE_RESULT_ADCHANCE_GOLD_RATE",
    "DefineValue_BM_BATTLE_RESULT_ADCHANCE_WATCH_DAILY_LIMIT",
    "DefineValue_BM_BATTLE_RESULT_PERSONALPROMOTION_OPEN_COOLTIME_SECOND",
    "DefineValue_BM_BATTLE_RESULT_PERSONALPROMOTION_OPEN_DAILY_LIMIT",
    "DefineValue_BM_BATTLE_RESULT_PERSONALPROMOTION_OPEN_TROPHY",
    "DefineValue_BM_GOODS_MINE_ADCHANGE_DOUBLE_PPROBABILITY", "DefineValue_BM_GOODS_MINE_ADCHANGE_OPEN_PPROBABILITY",
    "DefineValue_BM_PIGBANK_MAX_GOLD", "DefineValue_BM_PIGBANK_MAX_GOLD_INCRASE",
    "DefineValue_BM_PIGBANK_MAX_PURCHASE_COUNT", "DefineValue_BM_SUMMERY_BRONZEBOX_GOLD_ADS_WATCH_DAILY_LIMIT",
    "DefineValue_BM_SUMMERY_COLLTIME_SECOND", "DefineValue_BM_SUMMERY_GOLD_ADS_OPEN_PROBABILITY",
    "DefineValue_BM_SUMMERY_SILVERBOX_GOLD_ADS_WATCH_DAILY_LIMIT",
    "DefineValue_BM_SUMMERY_WOODBOX_GOLD_ADS_WATCH_DAILY_LIMIT", "DefineValue_BUFF_UPGRADE_COST",
    "DefineValue_BUFF_UPGRADE_COST_INCREACE", "DefineValue_BUFF_UPGRADE_COST_INCREACE_RATE",
    "DefineValue_CARD_HAND_LIST_COUNT", "DefineValue_CARD_TAB_LOCK_LEVEL", "DefineValue_CARD_TROPHY_BONUS_LIMIT",
    "DefineValue_CASTLE_SKILL_DEF_RATE", "DefineValue_CASTLE_SLING_DEF_RATE", "DefineValue_CHALLANGE_TAB_LOCK_LEVEL",
    "DefineValue_CITIZEN_DAILY_GOLD_REWARD_COUNT", "DefineValue_CITIZEN_GOLD_REWARD_RATE",
    "DefineValue_CITIZEN_MOVE_DURATION", "DefineValue_CITIZEN_SPAWN_GOLD_RATE", "DefineValue_CLOUD_LOAD_COOL_SECOND",
    "DefineValue_CLOUD_SAVE_COOL_SECOND", "DefineValue_DAY_DUNGEON_CLEAR_REWARD_LIMIT",
    "DefineValue_DUNGEON_CLEAR_TROPHY", "DefineValue_DUNGEON_FAIL_TROPHY", "DefineValue_DUNGEON_PLAYTIME_SECOND",
    "DefineValue_DUNGEON_SUDDEN_DEATH_SECOND", "DefineValue_FORCE_RUSH_MONSTER_TROPHY_LIMIT",
    "DefineValue_FREE_CARDPACK_REWARD_ADS_LIMIT", "DefineValue_FREE_CARDPACK_REWARD_COOL_HOUR",
    "DefineValue_GROWTH_EXP_BOOSTER_RATE", "DefineValue_GROWTH_TROPHY_BOOSTER_RATE",
    "DefineValue_GROWTH_TROPHY_TRADE_BOOSTER_RATE", "DefineValue_INDICATOR_BATTLE_FINGER_TROPHY",
    "DefineValue_INITIAL_WAVE_MANA", "DefineValue_MANA_CHARGE_TIME", "DefineValue_MOVESPEED_MEDIUM",
    "DefineValue_MOVESPEED_SMALL", "DefineValue_PORTAL_SKILL_DEF_RATE", "DefineValue_PORTAL_SLING_DEF_RATE",
    "DefineValue_PVP_BATTLEPASS_ADD_TICKET_MAX_COUNT", "DefineValue_PVP_BATTLEPASS_SUB_CHARGING_TIME_RATE",
    "DefineValue_PVP_CLEAR_CROWN", "DefineValue_PVP_CONTINUE_WIN_ADD_CROWN",
    "DefineValue_PVP_CONTINUE_WIN_ADD_ENEMYLEVEL", "DefineValue_PVP_DECKPOOL_REFLASH_DAILTY_COUNT",
    "DefineValue_PVP_DUNGEON_START_MANA", "DefineValue_PVP_FAIL_CROWN", "DefineValue_PVP_STAR2_HP_RATE",
    "DefineValue_PVP_STAR3_HP_RATE", "DefineValue_PVP_TICKET_CHARGING_TIME_SECOND",
    "DefineValue_PVP_TICKET_MAX_COUNT", "DefineValue_PVP_WIN_GOLD_NORMAL_RATE",
    "DefineValue_PVP_WIN_GOLD_SPECIAL_RATE", "DefineValue_PVP_WIN_REWARD_GOLD_PROBAILITY",
    "DefineValue_QUEST_TASK_CHANGE_PRICE", "DefineValue_QUEST_TASK_REFLASH_ADS_COUNT",
    "DefineValue_QUEST_TASK_REFLASH_GEM_COUNT", "DefineValue_QUEST_TASK_REFLASH_PRICE", "DefineValue_RADIUS_MEDIUM",
    "DefineValue_RADIUS_SMALL", "DefineValue_REVIEW_POPUP_APPEAR_TROPHY",
    "DefineValue_REVIEW_POPUP_APPEAR_TROPHY_ADD", "DefineValue_SEASON_TOTAL_DAY", "DefineValue_SHOP_TAB_LOCK_LEVEL",
    "DefineValue_SLING_HIT_LIMITE_DURATION", "DefineValue_SLING_LIMITE_ANGLE",
    "DefineValue_SLING_SPEED_DECELERATION_TIME", "DefineValue_SOUND_SFX_PLAY_LIMIT",
    "DefineValue_STAGE_STAR1_HP_RATE", "DefineValue_STAGE_STAR2_HP_RATE", "DefineValue_STAGE_STAR3_HP_RATE",
    "DefineValue_SUDDEN_DEATH_SUMMON_TIME_RATE", "DefineValue_TAVRENDEL_TAB_LOCK_LEVEL",
    "DefineValue_TERRET_ATKRANGE", "DefineValue_TERRET_ATKSPEED", "DefineValue_TROPHY_SHOP_REWARD_BUFF_COIN",
    "DefineValue_TROPHY_SHOP_REWARD_BUFF_COIN_INCREACE", "DefineValue_TROPHY_SHOP_REWARD_BUFF_COIN_INCREACE_RATE",
    "DefineValue_TROPHY_SHOP_TRADE_TROPHY_RATE", "DefineValue_TROPHY_SHOP_TROPHY",
    "DefineValue_TROPHY_SHOP_TROPHY_INCREACE", "DefineValue_TURRET_ATK", "DefineValue_TURRET_ATK_INCRACE",
    "DefineValue_TURRET_ATK_INCRACE_RATE", "DefineValue_UNIT_ATKSPEED_MAX", "DefineValue_UNIT_ATKSPEED_MIN",
    "DefineValue_UNIT_MOVESPEED_MAX", "DefineValue_UNIT_MOVESPEED_MIN", "DefineValue_USER_EXP",
    "DefineValue_USER_GEM", "DefineValue_USER_GOLD", "DefineValue_USER_HP", "DefineValue_USER_HP_INCREACE",
    "DefineValue_USER_HP_INCREACE_RATE", "DefineValue_USER_LEVEL", "DefineValue_USER_NEED_EXP",
    "DefineValue_USER_NEED_EXP_INCRACE_RATE", "DefineValue_USER_NEED_EXP_INCREACE",
    "DefineValue_USER_TROPHY_RANK_DECREASE_RATE",
};

// The "LogEvent_Encounter_AD_RV_" keys of the six gold-multiply videos are not in this list,
// because BuiltContentKeys puts them together from the prefix and the video's name; their
// "LogEvent_Watch_AD_RV_" counterparts are listed here in full. A key given in both places would
// still be demanded once, since RequiredContentKeys drops repeats. One name cannot always be
// derived from the other by swapping Encounter for Watch: the first has Shop_Refesh_Daily where
// the second has Shop_Daily_Refesh. Copy such keys letter for letter from the table.
inline constexpr std::string_view kNamedLogEventKeys[] = {
    "LogEvent_Achieve_Arena", "LogEvent_Achieve_PvPTier", "LogEvent_Achieve_UserLv", "LogEvent_Change_Card",
    "LogEvent_Clear_GuideQuest", "LogEvent_Clear_QuestTask", "LogEvent_Count_AccuPlayTime_Hour",
    "LogEvent_Count_AccuPlayTime_Min", "LogEvent_Count_Retention_Date", "LogEvent_Encounter_AD_RV",
    "LogEvent_Encounter_AD_RV_AttendanceReward", "LogEvent_Encounter_AD_RV_FreeCardPack",
    "LogEvent_Encounter_AD_RV_GetSkin", "LogEvent_Encounter_AD_RV_HireCarpenter",
    "LogEvent_Encounter_AD_RV_Multiply_IdleGem", "LogEvent_Encounter_AD_RV_Multiply_IdleGold",
    "LogEvent_Encounter_AD_RV_Popup_Chance", "LogEvent_Encounter_AD_RV_PvPDeckChange",
    "LogEvent_Encounter_AD_RV_PvPTicket", "LogEvent_Encounter_AD_RV_Shop_Personal",
    "LogEvent_Encounter_AD_RV_Shop_Refesh_Daily", "LogEvent_Encounter_AD_RV_Sum",
    "LogEvent_Encounter_AD_RV_TrophyTrade", "LogEvent_Fail_AD_RV", "LogEvent_FirstArchieve_Trophy",
    "LogEvent_Get_AttendanceReward", "LogEvent_Get_BattlePassFreeReward", "LogEvent_Get_Buff",
    "LogEvent_Get_Card_Epic", "LogEvent_Get_Card_Legendary", "LogEvent_Get_Card_Normal", "LogEvent_Get_Card_Rare",
    "LogEvent_Get_Currency_BuffCoin_Sum", "LogEvent_Get_Currency_ClothScroll_Sum", "LogEvent_Get_Currency_Gem",
    "LogEvent_Get_Currency_Gem_Sum", "LogEvent_Get_Currency_Gold", "LogEvent_Get_Currency_Gold_LevelGoal",
    "LogEvent_Get_Currency_Gold_Sum", "LogEvent_Get_Currency_USD_Sum", "LogEvent_Get_Currency_USD_SumWithoutCard",
    "LogEvent_Get_FreeCardPackReward", "LogEvent_Get_PvPBattlePassFreeReward", "LogEvent_Get_QuestFreeReward",
    "LogEvent_Get_Skin", "LogEvent_Get_Tavrendel_Building", "LogEvent_Off_PushMessage", "LogEvent_Play_Dungeon_Count",
    "LogEvent_Play_Dungeon_Forgive", "LogEvent_Play_Dungeon_Lose", "LogEvent_Play_Dungeon_Try",
    "LogEvent_Play_Dungeon_Win", "LogEvent_Play_PvP_Giveup", "LogEvent_Play_PvP_Lose", "LogEvent_Play_PvP_Try",
    "LogEvent_Play_PvP_Win", "LogEvent_Play_UseCard", "LogEvent_Prologue_Finish", "LogEvent_Prologue_Skip",
    "LogEvent_Prologue_Start", "LogEvent_Purchase_IAP", "LogEvent_Purchase_IAP_Count_First",
    "LogEvent_Purchase_IAP_Count_Second", "LogEvent_Purchase_IAP_Count_Third", "LogEvent_Review_Negative_GoMail",
    "LogEvent_Review_Negative_Ignore", "LogEvent_Review_Negative_Postpone", "LogEvent_Review_Positive_GoStore",
    "LogEvent_Review_Positive_Ignore", "LogEvent_Review_Positive_Postpone", "LogEvent_Review_Star",
    "LogEvent_Spend_Currency_BuffCoin_Sum", "LogEvent_Spend_Currency_ClothScroll_Sum",
    "LogEvent_Spend_Currency_Gem_ArtifactUpgrade", "LogEvent_Spend_Currency_Gem_BuildingUpgrade",
    "LogEvent_Spend_Currency_Gem_BuyLackGold", "LogEvent_Spend_Currency_Gem_GetSkin",
    "LogEvent_Spend_Currency_Gem_None", "LogEvent_Spend_Currency_Gem_QuestChange",
    "LogEvent_Spend_Currency_Gem_QuestRefresh", "LogEvent_Spend_Currency_Gem_Shop_Personal",
    "LogEvent_Spend_Currency_Gem_Sum", "LogEvent_Spend_Currency_Gold_BuildingUpgrade",
    "LogEvent_Spend_Currency_Gold_CardUpgrade", "LogEvent_Spend_Currency_Gold_GetSkin",
    "LogEvent_Spend_Currency_Gold_None", "LogEvent_Spend_Currency_Gold_Shop_Daily",
    "LogEvent_Spend_Currency_Gold_Shop_Personal", "LogEvent_Spend_Currency_Gold_Sum",
    "LogEvent_Spend_Currency_PvPTicket_Sum", "LogEvent_Spend_Currency_USD_Sum", "LogEvent_Spend_Gem",
    "LogEvent_Trade_Trophy", "LogEvent_Try_AD_RV", "LogEvent_Watch_AD_RV_AttendanceReward",
    "LogEvent_Watch_AD_RV_FreeCardPack", "LogEvent_Watch_AD_RV_GetSkin", "LogEvent_Watch_AD_RV_GoldMulitply_FreePack",
    "LogEvent_Watch_AD_RV_GoldMultiply_Attendance", "LogEvent_Watch_AD_RV_GoldMultiply_BattlePass",
    "LogEvent_Watch_AD_RV_GoldMultiply_Quest", "LogEvent_Watch_AD_RV_GoldMultiply_Shop_Daily",
    "LogEvent_Watch_AD_RV_GoldMultiply_WinReward", "LogEvent_Watch_AD_RV_HireCarpenter",
    "LogEvent_Watch_AD_RV_Multiply_IdleGem", "LogEvent_Watch_AD_RV_Multiply_IdleGold", "LogEvent_Watch_AD_RV_NoAds",
    "LogEvent_Watch_AD_RV_Popup_Chance", "LogEvent_Watch_AD_RV_Popup_Shop_Personal",
    "LogEvent_Watch_AD_RV_PvPDeckChange", "LogEvent_Watch_AD_RV_PvPTicket", "LogEvent_Watch_AD_RV_Quest_Refresh",
    "LogEvent_Watch_AD_RV_Shop_Daily_Refesh", "LogEvent_Watch_AD_RV_Shop_Personal", "LogEvent_Watch_AD_RV_Sum",
    "LogEvent_Watch_AD_RV_TrophyTrade",
};

// These rows weigh as much as any other: one absent parameter row makes ok() false and stops the
// start-up just as an absent card does. The list's place in kNamedKeyLists sets where its keys
// appear in the message. With LogParameter_BestCrown and Card_10001 both absent, the text reads
// "the content lacks rows the game needs: LogParameter_BestCrown, Card_10001", because this list
// is joined before kNamedRowKeys. An event and a parameter are told apart by the prefix inside the
// key, so the prefix must be written out in each entry.
inline constexpr std::string_view kNamedLogParameterKeys[] = {
    "LogParameter_AccuArtifactAverageLv", "LogParameter_AccuDeckCardAverageLv",
    "LogParameter_AccuGetCardLegendarySum", "LogParameter_AccuGetCurrencyGemSum",
    "LogParameter_AccuGetCurrencyGoldSum", "LogParameter_AccuGetCurrencyUSDIAP",
    "LogParameter_AccuGetCurrencyUSDSumWithoutCard", "LogParameter_AccuPlayHour",
    "LogParameter_AccuSpendCurrencyGemSum", "LogParameter_AccuSpendCurrencyGoldSum",
    "LogParameter_AccuSpendCurrencyUSDSum", "LogParameter_AccuWatchRVAd", "LogParameter_AdPlaceName",
    "LogParameter_ArtifactLevel", "LogParameter_ArtifactName", "LogParameter_BestArena", "LogParameter_BestCrown",
    "LogParameter_BestTrophy", "LogParameter_BestUserLevel", "LogParameter_BuffAverageLv", "LogParameter_BuffLevel",
    "LogParameter_BuffName", "LogParameter_BuildingLevel", "LogParameter_BuildingName", "LogParameter_CardGrade",
    "LogParameter_CardLevel", "LogParameter_CardName", "LogParameter_CurrentSeason", "LogParameter_CurrentTrophy",
    "LogParameter_DayPassedFromFirstOpen", "LogParameter_DungeonPlayTimeMin", "LogParameter_DungeonResult",
    "LogParameter_ParameterValue", "LogParameter_ProductName", "LogParameter_PurchasePlace",
    "LogParameter_RemainPortalHP", "LogParameter_RetentionDate", "LogParameter_RewardName",
    "LogParameter_SkinAverageLv", "LogParameter_SkinLevel", "LogParameter_SkinName",
};

// Single rows from several schemas. Listing a row demands only that it exists; what it refers to
// is checked through kRowReferences, which covers every row of a schema whether it is listed here
// or not. Card_10003, for example, is not in this list, so its absence alone is not reported, but
// a skin whose `card_key` names it would then be reported as a bad row. Rows whose numbers run on
// without a gap, such as Gift_QuestDaily_1 to 3, come from the ranges of BuiltContentKeys, and the
// arena and PvP tier rows have their own list below.
inline constexpr std::string_view kNamedRowKeys[] = {
    "Abnormal_30001", "Action_1010002", "Buff_101006", "CardLevel_10002", "Card_10001", "Card_10002", "Card_10004",
    "Card_10009", "Card_110001", "Card_110002", "Card_20002", "Card_20005", "Character_10011", "Character_10024",
    "Character_110002", "Gift_Card_1", "Gift_GameClear_1", "Gift_GameClear_2", "Gift_Gold", "Gift_SkinScroll",
    "Gift_SkinScrollRate", "Monster_10001", "Monster_10007", "Monster_10024", "Monster_10031",
    "Rune_CharacterCountToAtkSpeed", "Rune_CharacterEvasion", "Rune_CharacterHPToAtk", "Rune_CharacterInvincible",
    "Rune_CharacterSling", "Rune_CharacterSlingAtk", "Rune_CharacterSlingDamageCountToAtk",
    "Rune_CharacterSlingDamageCountToHP", "Rune_CharacterVampir", "Rune_EnemyHP", "Rune_MonsterAtk",
    "Rune_MonsterCountToAtk", "Rune_MonsterHP", "Rune_SlingKillToMpRecovery", "Rune_SlingShotCostLucky",
    "Rune_TurretAtk", "Rune_UserHP", "Rune_UserMPTime", "Skill_10008",
};

// The arena and PvP ladder rows the profile keeps records of.
inline constexpr std::string_view kLadderRowKeys[] = {
    "Arena_1", "Arena_2", "Arena_3", "Arena_4", "Arena_5", "Arena_6",
    "PvPTier_1", "PvPTier_2", "PvPTier_3", "PvPTier_4",
};

// A column whose value names a row the code looks up, and the schemas that
// row may stand in (a card's `card_key` names a character or a skill, a
// pass tier's gift a gift or the name list of the limited skins). An
// empty value names none; a list column names one row per element.
struct RowReference {
  // The schema whose rows are walked, spelled as the loader knows it. CheckReferences passes over
  // a schema for which the loader returns no rows and reports nothing, so a misspelled name here
  // turns the entry off silently. The same holds for the column below: a row that lacks it is
  // taken to have no reference. After adding an entry, try it with a row that names something
  // absent and see that it is reported.
  std::string_view schema;
  // The same field serves single values and lists, since the check looks at the value and not at
  // the column's name. A `skin_key_list` of three keys leads to three lookups and, if two of them
  // name no row, to two entries in badRows, each with the same row and column but its own key.
  std::string_view column;
  // A row in either schema satisfies the reference. An entry that gives one target leaves the
  // second an empty view, which the lookup skips and the message leaves out. The first must be
  // filled, because the message begins with it: a wrong `card_key` of a card ends in "is no
  // Character or Skill row", a wrong `stat_key` in "is no Stat row". A third target needs more
  // than a larger array, as CheckReferences names exactly the first two in its message.
  std::string_view targets[2];
};

// Each entry covers one column, so a schema with several references stands here several times, and
// its rows are walked once per entry. The check goes a single step: it asks whether the named row
// exists and does not follow it further. Chains are still covered, because the rows of Action are
// themselves checked for `projectile_action_key`, and two actions that name each other cannot make
// the check loop. For the same reason a card's `skin_key_list` and a skin's `card_key` are tested
// apart, and nothing compares whether they point back at each other. The order here is the order
// of the reported rows.
inline constexpr RowReference kRowReferences[] = {
    {"Card", "card_key", {"Character", "Skill"}},
    {"Card", "stat_key", {"Stat"}},
    {"Card", "stat_increase_key", {"StatIncrease"}},
    {"Card", "stat_view_key", {"StatView"}},
    {"Card", "pvp_action_key", {"PvPAction"}},
    {"Card", "skin_key_list", {"Skin"}},
    {"Character", "attack_action_key", {"Action"}},
    {"Character", "sling_enter_action_key", {"Action"}},
    {"Character", "sling_attack_action_key1", {"Action"}},
    {"Character", "sling_end_action_key", {"Action"}},
    {"Character", "dead_action_key", {"Action"}},
    {"Character", "hit_action_key", {"Action"}},
    {"Character", "kill_action_key", {"Action"}},
    {"Skill", "action_key", {"Action"}},
    {"Skill", "kill_action_key", {"Action"}},
    {"Monster", "stat_key", {"Stat"}},
    {"Monster", "stat_increase_key", {"StatIncrease"}},
    {"Monster", "action_key", {"Action"}},
    {"Monster", "sling_attack_action_key1", {"Action"}},
    {"Monster", "special_action_key", {"Action"}},
    {"Monster", "dead_action_key", {"Action"}},
    {"Monster", "sling_end_action_key", {"Action"}},
    {"Monster", "kill_action_key", {"Action"}},
    {"Action", "projectile_action_key", {"Action"}},
    {"Action", "projectile_action_key2", {"Action"}},
    {"Action", "abnormal_key_1", {"Abnormal"}},
    {"Action", "abnormal_key_2", {"Abnormal"}},
    {"Skin", "card_key", {"Card"}},
    {"Skin", "inapp_key", {"InApp"}},
    {"Shop", "inapp_key", {"InApp"}},
    {"Shop", "gift_key_list", {"Gift"}},
    {"Shop", "condition_key", {"Card", "Rune"}},
    {"Arena", "season_gift_key", {"Gift"}},
    {"Arena", "desc_monster_key", {"Monster"}},
    {"ArenaReward", "gift_key", {"Gift"}},
    {"PvPReward", "gift_key", {"Gift"}},
    {"PvPTier", "season_gift_key", {"Gift"}},
    {"Attendance", "gift_key_list", {"Gift"}},
    {"Guide", "gift_key_list", {"Gift"}},
    {"BattlePass", "free_gift_key", {"Gift", "DefineNameList"}},
    {"BattlePass", "premium_gift_key", {"Gift", "DefineNameList"}},
    {"PvPBattlePass", "free_gift_key", {"Gift", "DefineNameList"}},
    {"PvPBattlePass", "premium_gift_key", {"Gift", "DefineNameList"}},
    {"LevelQuest", "gift_key", {"Gift"}},
    {"QuestTask", "gift_key_1", {"Gift"}},
    {"QuestTask", "gift_key_exp", {"Gift"}},
    {"Tutorial", "gift_key", {"Gift"}},
    {"NickName", "emblem_key", {"Emblem"}},
};

// The lists above, in order.
inline constexpr std::span<const std::string_view> kNamedKeyLists[] = {
    kNamedTextKeys,         kNamedSoundKeys, kNamedTuningKeys, kNamedLogEventKeys,
    kNamedLogParameterKeys, kNamedRowKeys,   kLadderRowKeys,
};

// Keys built at run time from a prefix and a number or a name.
std::vector<std::string> BuiltContentKeys();

// All of the above, each once, in list order.
std::vector<std::string> RequiredContentKeys();

}  // namespace qm
