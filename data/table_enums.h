// The enumerations that table columns store by member name. Every record of
// the static tables, the live state and the content checks read them from
// here; the name tables and the parser are the engine's (engine/core/enum_table.h).
#pragma once

#include "app/sound_table.h"
#include "engine/core/enum_table.h"

namespace qm {

// Stat blocks.
#define QM_E_STAT_TYPE(X)                                                                          \
  X(None, 0) X(Dps, 1) X(Atk, 2) X(Hp, 3) X(BattleTime, 4) X(AtkSpeed, 5) X(AtkRange, 6)           \
  X(MoveSpeed, 7) X(AggroPriority, 8) X(SlingAtk, 9) X(Radius, 10) X(HpRecovery, 11)               \
  X(SlingHpRecovery, 12) X(SlingMoveSpeed, 13) X(SlingMoveDuration, 14) X(MoveSpeedRate, 15)       \
  X(AtkSpeedRate, 16) X(AtkRate, 17) X(SpecialAtkIntervalMin, 18) X(SpecialAtkIntervalMax, 19)     \
  X(AbnormalProbabilityRate, 20) X(VampireRate, 21) X(SplashEffectRange, 22)                       \
  X(SplashEffectWidth, 23) X(SplashEffectHeight, 24) X(EffectDuration, 25) X(Sight, 26)            \
  X(EffectApplyCount, 27) X(AtkSpeedRateWithSameCharacter, 28) X(SlingTrailInterval, 29)           \
  X(SlingTrailEffectDuration, 30) X(SlingTrailEffectRange, 31) X(SplitHpRate, 32)                  \
  X(SplitUnitCount, 33) X(SplitRadiusRate, 34) X(SplitObjDistanceX, 35) X(PoisonRate, 36)          \
  X(BurnRate, 37) X(BulletRange, 38) X(AbnormalDuration, 39) X(CurseRate, 40)                      \
  X(DestCurseRate, 41) X(RadiusToAtkRate, 42) X(SlingType, 43) X(DotDuration, 44)                  \
  X(KillGetManaCount, 45) X(HpRecoveryRate, 46) X(DamageIncreaseRatePerSec, 47)                    \
  X(SpecialAtkDamageRate, 48) X(ClonedUnitLv, 49) X(AtkSpeedIncreaseRatePerSec, 50) X(Ghost, 51)   \
  X(Invincible, 52) X(Max, 53)
// Values run from 0 to 53 without a gap, and kStatTypeCount below is a separate literal that
// nothing here ties to the list. It is 54 because it counts both ends, None at 0 and Max at 53, so
// an array of that size indexed by the enum has a slot for every member, Max included. A stat
// added at the end takes 53, which moves Max to 54 and needs the count raised to 55 by hand.
// Giving a new stat a value in the middle would shift the numbers of the later ones, which matters
// wherever a number rather than a name is kept.
QM_NAMED_ENUM(eStatType, QM_E_STAT_TYPE)
inline constexpr int kStatTypeCount = 54;

// Each entry pairs a member's name with its explicit value, so X(Percent, 3) ties the text
// "Percent" to 3. X is a parameter, which lets one list be expanded several ways and keeps names
// and numbers from drifting apart. Since columns hold the name, its spelling is part of the data
// format: renaming a member here without changing the asset leaves texts that match no member,
// which TableData::Check reports. Unlike the stat list above, this one has no Max entry and no
// count constant. The backslash must stay the last character of its line, or the list ends there.
#define QM_E_STAT_EXPRESSION_TYPE(X) \
  X(None, 0) X(Text, 1) X(TextNumber, 2) X(Percent, 3) X(Second, 4) X(NumberMultiple, 5)
// The list macro is passed by bare name. A function-like macro is not expanded unless a
// parenthesis follows it, so the name itself reaches QM_NAMED_ENUM, which can then apply it to an
// X of its own. The list must therefore be defined by the time this line is reached, which is why
// each one sits directly above its use. The list macros are not undefined afterwards, so they stay
// visible to every file that includes this header, and another macro of the same name with a
// different body would clash.
QM_NAMED_ENUM(eStatExpressionType, QM_E_STAT_EXPRESSION_TYPE)

// Cards and characters.
#define QM_E_CARD_TYPE(X) X(None, 0) X(Character, 1) X(Skill, 2) X(SideCharacter, 4)
QM_NAMED_ENUM(eCardType, QM_E_CARD_TYPE)
#define QM_E_GRADE_TYPE(X) X(None, 0) X(Normal, 1) X(Rare, 2) X(Unique, 3) X(Legend, 4)
QM_NAMED_ENUM(eGradeType, QM_E_GRADE_TYPE)
#define QM_E_ROLE_TYPE(X) X(None, 0) X(Attack, 1) X(Defense, 2) X(Support, 3) X(Special, 4)
QM_NAMED_ENUM(eRoleType, QM_E_ROLE_TYPE)
#define QM_E_CARD_DECK_TYPE(X) X(None, 0) X(Melee, 1) X(Long, 2) X(Defence, 3) X(Support, 4) X(Skill, 5)
QM_NAMED_ENUM(eCardDeckType, QM_E_CARD_DECK_TYPE)
#define QM_E_SLING_TYPE(X) X(None, 0) X(Reflect, 1) X(Stop, 2) X(Penetrate, 3) X(Kiting, 4)
QM_NAMED_ENUM(eSlingType, QM_E_SLING_TYPE)
#define QM_E_ATTACK_MOTION_TYPE(X) X(None, 0) X(Melee, 1) X(Range, 2) X(Jump, 3) X(Place, 4)
QM_NAMED_ENUM(eAttackMotionType, QM_E_ATTACK_MOTION_TYPE)

// Monsters and collection items.
#define QM_E_MONSTER_TYPE(X) X(None, 0) X(Melee, 1) X(Range, 2) X(Rush, 3) X(SpecialRush, 4)
QM_NAMED_ENUM(eMonsterType, QM_E_MONSTER_TYPE)
#define QM_E_ATTACK_TYPE(X) X(None, 0) X(Melee, 1) X(Range, 2)
QM_NAMED_ENUM(eAttackType, QM_E_ATTACK_TYPE)
#define QM_E_MONSTER_APPEAR_TYPE(X) X(None, 0) X(Normal, 1) X(Collabo, 2)
QM_NAMED_ENUM(eMonsterAppearType, QM_E_MONSTER_APPEAR_TYPE)
#define QM_E_ARENA_SPECIAL_APPLY_TYPE(X) X(None, 0) X(Attack, 1) X(Hit, 2)
QM_NAMED_ENUM(eArenaSpecialApplyType, QM_E_ARENA_SPECIAL_APPLY_TYPE)
// Bit flags, stored in an integer column.
#define QM_E_ARENA_SPECIAL_CONDITION_TYPE(X) \
  X(None, 0) X(Unit, 1) X(Skill, 2) X(Melee, 4) X(Range, 8) X(Atk, 16) X(SlingAtk, 32) X(Big, 64)
QM_NAMED_ENUM(eArenaSpecialConditionType, QM_E_ARENA_SPECIAL_CONDITION_TYPE)
#define QM_E_ACTOR_POINT_TYPE(X) X(Center, 0) X(Head, 1) X(Shot, 2) X(Floor, 3)
QM_NAMED_ENUM(eActorPointType, QM_E_ACTOR_POINT_TYPE)
#define QM_E_PRICE_TYPE(X) X(None, 0) X(Gold, 1) X(Gem, 2) X(Cash, 3) X(SkinScroll, 4) X(Ads, 5) X(Free, 6)
QM_NAMED_ENUM(ePriceType, QM_E_PRICE_TYPE)

// Actions, status effects and the opponent's behaviour sets.
#define QM_E_ACTION_TYPE(X) X(None, 0) X(Melee, 1) X(Range, 2)
QM_NAMED_ENUM(eActionType, QM_E_ACTION_TYPE)
#define QM_E_TARGET_DETAIL_TYPE(X) X(None, 0) X(Self, 1) X(SelfIgnore, 2) X(SelfEqual, 3) X(SelfEqualIgnore, 4)
QM_NAMED_ENUM(eTargetDetailType, QM_E_TARGET_DETAIL_TYPE)
#define QM_E_TARGET_APPLY_TYPE(X) X(None, 0) X(Attack, 1) X(Abnormal, 2) X(All, 3)
QM_NAMED_ENUM(eTargetApplyType, QM_E_TARGET_APPLY_TYPE)
#define QM_E_HIT_TYPE(X) X(None, 0) X(Target, 1) X(Area, 2) X(Screen, 3)
QM_NAMED_ENUM(eHitType, QM_E_HIT_TYPE)
#define QM_E_AREA_TYPE(X) X(None, 0) X(Box, 1) X(Circle, 2)
QM_NAMED_ENUM(eAreaType, QM_E_AREA_TYPE)
#define QM_E_INVOKE_TYPE(X) X(None, 0) X(Instant, 1) X(Durability, 2)
QM_NAMED_ENUM(eInvokeType, QM_E_INVOKE_TYPE)
#define QM_E_ACTION_DURATION_TYPE(X) X(None, 0) X(SlingEnd, 1) X(Dead, 2) X(Stat, 3)
QM_NAMED_ENUM(eActionDurationType, QM_E_ACTION_DURATION_TYPE)
#define QM_E_ACTION_ROOT_TYPE(X) X(None, 0) X(Parent, 1) X(Position, 2)
QM_NAMED_ENUM(eActionRootType, QM_E_ACTION_ROOT_TYPE)
#define QM_E_ACTION_PLAY_TYPE(X) X(Hit, 0) X(Actuation, 1)
QM_NAMED_ENUM(eActionPlayType, QM_E_ACTION_PLAY_TYPE)
#define QM_E_ABNORMAL_TYPE(X) X(None, 0) X(StatChange, 1) X(CrowdControl, 2)
QM_NAMED_ENUM(eAbnormalType, QM_E_ABNORMAL_TYPE)
#define QM_E_CROWD_CONTROL_TYPE(X)                                                                \
  X(None, 0) X(Facination, 1) X(Split, 2) X(Invincible, 3) X(Frost, 4) X(Cooperation, 5)          \
  X(Curse, 6) X(MPSteal, 7) X(Fear, 8) X(Paralysis, 9) X(Mirror, 10) X(Death, 11) X(Wind, 12)     \
  X(RecruitsAttackSpeed, 13) X(RefreshTarget, 14) X(ZombieSowrdman, 15)
QM_NAMED_ENUM(eCrowdControlType, QM_E_CROWD_CONTROL_TYPE)
#define QM_E_ABNORMAL_ACTUATION_TYPE(X) \
  X(None, 0) X(Invoke, 1) X(Duration, 2) X(DurationAccumulate, 3) X(Permanent, 4)
QM_NAMED_ENUM(eAbnormalActuationType, QM_E_ABNORMAL_ACTUATION_TYPE)
#define QM_E_AI_PVP_CONDITION_TYPE(X)                                                                \
  X(None, 0) X(EnemyUnit_Exist, 1) X(EnemyUnit_None, 2) X(MineUnit_Exist, 3)                         \
  X(MineUnit_Deck_DEF_MEL_Exist, 4) X(EnemyCastle_HPFull_And_Timer, 5)                               \
  X(MineCastle_HP30_And_MineCastleHP_Greater, 6) X(MineCastle_HP30_And_MineCastleHP_Less, 7)         \
  X(EnemyUnit_Exist_And_MineUnit_DEF_MEL_LONG_Exist, 8) X(EnemyUnit_Count_3, 9)                      \
  X(MineUnit_Count_3_DEF_MEL_LONG, 10) X(MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater, 11)     \
  X(MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist, 12)                              \
  X(MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent, 13)
QM_NAMED_ENUM(eAIPvPConditionType, QM_E_AI_PVP_CONDITION_TYPE)
#define QM_E_AI_PVP_ACTION_TYPE(X)                                                                  \
  X(None, 0) X(EnemyCastle, 1) X(EnemyUnit_CastleNear, 2) X(EnemyUnit_CastleFar, 3)                 \
  X(EnemyUnit_Random, 4) X(EnemyUnit_DeckLong, 5) X(EnemyUnit_DeckSupport, 6)                       \
  X(MineUnit_CastleNear, 7) X(MineUnit_CastleFar, 8) X(MineUnit_Random, 9) X(MineUnit_MaxMP, 10)    \
  X(MineUnit_MinHP, 11) X(MineUnit_MaxHP, 12) X(EnemyUnit_MaxHP, 13) X(MineUnit_DeckMelLongDef, 14)
QM_NAMED_ENUM(eAIPvPActionType, QM_E_AI_PVP_ACTION_TYPE)
// The battle's sides; target masks are read relative to one of them.
#define QM_E_TEAM_TYPE(X) X(None, 0) X(Mine, 1) X(Enemy, 2)
QM_NAMED_ENUM(eTeamType, QM_E_TEAM_TYPE)

// Town, shop and rewards.
#define QM_E_TAVRENDEL_TYPE(X) X(None, 0) X(Castle, 1) X(Artifact, 2) X(Skin, 3) X(GemMine, 4) X(TrophyShop, 5)
QM_NAMED_ENUM(eTavrendelType, QM_E_TAVRENDEL_TYPE)
#define QM_E_TAVRENDEL_VALUE_TYPE(X)                                                             \
  X(None, 0) X(GoldMinutePerAmount, 1) X(GoldMaxMinute, 2) X(UnlockArtifactNum, 3)               \
  X(ArtifactMaxLevel, 4) X(UnlockSkinNum, 5) X(SkinMaxLevel, 6) X(GemHourPerAmount, 7)           \
  X(GemMaxHour, 8) X(BuffMaxLevel, 9)
QM_NAMED_ENUM(eTavrendelValueType, QM_E_TAVRENDEL_VALUE_TYPE)
#define QM_E_TAVRENDEL_CONDITION_TYPE(X) \
  X(None, 0) X(UserLevel, 1) X(Trophy, 2) X(CardLevelUp, 3) X(ArtifactLevelUp, 4) X(CastleLevel, 5)
QM_NAMED_ENUM(eTavrendelConditionType, QM_E_TAVRENDEL_CONDITION_TYPE)
#define QM_E_SHOP_TYPE(X)                                                                         \
  X(None, 0) X(Gold, 1) X(Gem, 2) X(CardBox, 3) X(Daily, 4) X(BattlePassPackage, 5)               \
  X(PvPBattlePassPackage, 6) X(ArenaPackage, 7) X(PersonalPackage, 8) X(PeriodPackage, 9)         \
  X(GrowthBoosterPackage, 10) X(Scroll, 11) X(PvPTicket, 12) X(NoAdsPackage, 13) X(PigBank, 14)
QM_NAMED_ENUM(eShopType, QM_E_SHOP_TYPE)
#define QM_E_SHOP_CONDITION_TYPE(X)                                                               \
  X(None, 0) X(GoldPossess, 1) X(GemPossess, 2) X(CardPossess, 3) X(RunePossess, 4) X(Mastery, 5) \
  X(GoodsConsumeRate, 6) X(CashConsume, 7)
QM_NAMED_ENUM(eShopConditionType, QM_E_SHOP_CONDITION_TYPE)
// The store's product kinds.
#define QM_E_PRODUCT_TYPE(X) X(Consumable, 0) X(NonConsumable, 1) X(Subscription, 2)
QM_NAMED_ENUM(eProductType, QM_E_PRODUCT_TYPE)
#define QM_E_REWARD_TYPE(X)                                                                        \
  X(None, 0) X(Gold, 1) X(Gem, 2) X(Mana, 3) X(Card, 4) X(Artifact, 5) X(Exp, 6) X(GoldRate, 7)     \
  X(GemRate, 8) X(Building, 9) X(SkinScroll, 10) X(SkinScrollRate, 11) X(Skin, 12) X(BuffCoin, 13) \
  X(Buff, 14) X(PvPTicket, 15) X(NormalCardBundle, 21) X(RareCardBundle, 22)                       \
  X(UniqueCardBundle, 23) X(LegendCardBundle, 24) X(NormalRuneBundle, 31) X(RareRuneBundle, 32)    \
  X(UniqueRuneBundle, 33) X(LegendRuneBundle, 34) X(WoodBox, 51) X(BronzeBox, 52)                  \
  X(SilverBox, 53) X(GoldBox, 54) X(PlatinumBox, 55) X(DiamondBox, 56) X(RuneLowBox, 61)           \
  X(RuneMiddleBox, 62) X(RuneHighBox, 63) X(RuneBestBox, 64) X(ShopCardBoxA, 101)                  \
  X(ShopCardBoxB, 102) X(ShopCardBoxC, 103) X(ShopRuneBoxA, 151) X(ShopRuneBoxB, 152)              \
  X(ShopRuneBoxC, 153) X(ExpBooster, 201) X(TrophyBooster, 202) X(CardPackBooster, 203)            \
  X(TrophyTradeBooster, 204) X(NoAds, 301)
QM_NAMED_ENUM(eRewardType, QM_E_REWARD_TYPE)

// Quests, guides, tutorials and sounds.
#define QM_E_QUEST_TIMING_TYPE(X) \
  X(None, 0) X(EnemyKill, 1) X(CardUse, 2) X(StageClear, 3) X(StagePlay, 4) X(PvPPlay, 5) X(PvPClear, 6)
QM_NAMED_ENUM(eQuestTimingType, QM_E_QUEST_TIMING_TYPE)
#define QM_E_QUEST_COUNT_TYPE(X) X(None, 0) X(Accumulate, 1) X(Arrive, 2)
QM_NAMED_ENUM(eQuestCountType, QM_E_QUEST_COUNT_TYPE)
#define QM_E_QUEST_CHECK_TYPE(X) \
  X(None, 0) X(CardGrade, 1) X(CardType, 2) X(CardCost, 3) X(CardKey, 4) X(CardRandom, 5) X(Sling, 6)
QM_NAMED_ENUM(eQuestCheckType, QM_E_QUEST_CHECK_TYPE)
#define QM_E_GUIDE_TYPE(X)                                                                          \
  X(None, 0) X(BattleWin, 1) X(CardLevelUp, 2) X(UserLevel, 3) X(Arena, 4) X(ArtifactExistence, 5)  \
  X(ArtifactLevelUp, 6) X(SkinBuilding, 7) X(SkinBuy, 8) X(SkinLevelUp, 9) X(TrophyTrade, 10)       \
  X(PvPPlay, 11) X(TrophyShopBuilding, 12)
QM_NAMED_ENUM(eGuideType, QM_E_GUIDE_TYPE)
#define QM_E_GUIDE_COUNT_TYPE(X) X(None, 0) X(Count, 1) X(Arrival, 2)
QM_NAMED_ENUM(eGuideCountType, QM_E_GUIDE_COUNT_TYPE)
// Bit values: the finished set is kept as a mask elsewhere.
#define QM_E_TUTORIAL_TYPE(X)                                                                     \
  X(None, 0) X(Battle, 1) X(CardUpgrade, 2) X(Shop, 4) X(Artifact, 8) X(Tavrendel, 16)            \
  X(LevelQuest, 32) X(BattlePass, 64) X(Quest, 128) X(GuideQuestStart, 256)                       \
  X(GuideQuestFinish, 512) X(ChallengePvP, 1024)
QM_NAMED_ENUM(eTutorialType, QM_E_TUTORIAL_TYPE)
#define QM_E_TUTORIAL_FOCUS_TYPE(X) X(None, 0) X(Location, 1) X(ExceptionObject, 2) X(Object, 3) X(Drag, 4)
QM_NAMED_ENUM(eTutorialFocusType, QM_E_TUTORIAL_FOCUS_TYPE)
// eSoundPlayType belongs to the sound service (app/sound_table.h).

}  // namespace qm
