// The player's saved profile: identity and levels, the four currencies with
// their gain and spend totals, trophies and bests, seasons, the collections,
// decks, town, passes, quests, shop menus, time stamps and daily counters.
// The profile file and the cloud copy hold exactly this record (fields in
// declaration order). Reached through the live state GameData, which binds
// itself to the profile it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/arena_data.h"
#include "data/artifact_data.h"
#include "data/attendance_data.h"
#include "data/battle_pass_data.h"
#include "data/buff_data.h"
#include "data/card_data.h"
#include "data/deck_data.h"
#include "data/guide_data.h"
#include "data/option_data.h"
#include "data/profile_enums.h"
#include "data/pvp_data.h"
#include "data/pvp_deck_pool.h"
#include "data/pvp_ticket.h"
#include "data/quest_data.h"
#include "data/reward_data.h"
#include "data/shop_menu_data.h"
#include "data/skin_data.h"
#include "data/table_enums.h"
#include "data/tavrendel_data.h"
#include "data/tutorial_data.h"
#include "foundation/date_time.h"

namespace qm {

class GameData;

class UserData {
 public:
  static constexpr int kMaxLevel = 100;

  UserData() = default;
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  // The live state this profile belongs to; GameData binds it (and the
  // profile's nested records) when it takes the profile.
  void Bind(GameData& game);
  GameData* game() const { return game_; }

  // Level and experience.
  int GetMaxLevel() const { return kMaxLevel; }
  bool IsMaxLevel() const { return level >= kMaxLevel; }
  // What reaching `toLevel` from the level below costs.
  float GetLevelUserExp(int toLevel) const;
  float GetNextLevelUserExp() const { return GetLevelUserExp(level + 1); }
  // Adds experience and applies every level-up it covers (one analytics
  // event per level, in order); at the highest level experience keeps growing.
  void AddExp(int gained);

  // Currencies. Adding raises the balance and the gain total; spending takes
  // from the balance down to 0 and adds the whole amount to the spend total.
  // Nothing tests affordability and nothing saves. Sums hold at the 32-bit
  // (balances) and 64-bit (totals) limits rather than wrapping.
  void AddGold(int n);
  void SubGold(int n);
  void AddGem(int n);
  void SubGem(int n);
  void AddSkinScroll(int n);
  void SubSkinScroll(int n);
  void AddBuffCoin(int n);
  void SubBuffCoin(int n);

  // Trophies, stars, streak and identity.
  void AddTrophy(int n);  // raises bestTrophy with it
  void SubTrophy(int n);  // never below 0; bests stay
  void AddPvPTrophy(int n);
  void SubPvPTrophy(int n);
  void AddStar(int n) { battlePassData.AddStar(n); }
  void AddPvPStar(int n) { pvpBattlePassData.AddStar(n); }
  // The streak bonus count.
  int GetPvPContinueWin() const { return pvpContinueWin > 1 ? pvpContinueWin - 1 : 0; }
  void SetNickName(std::string name) { nickName = std::move(name); }
  void SetEmblemKey(std::string key) { emblemKey = std::move(key); }

  // The free card pack's timing: negative once the cool-down is over.
  TimeSpan GetFreeCardPackRemainTime() const;
  bool IsFreeCardPackReward() const { return GetFreeCardPackRemainTime().Ticks <= 0; }
  // "" when the index is outside the list.
  std::string GetFreeCardPackGiftKey() const;
  // One entry of the current gift drawn by its weights, amount 1, for the
  // arena; an empty reward without a gift key or row.
  RewardData GetFreeCardPackRewardData() const;

  // Calendar days of the game clock.
  // Midnights passed since `since`.
  int GetPassDay(DateTime since) const;
  // Until the next midnight.
  TimeSpan GetRemainDayTime() const;
  // Until the midnight starting `day` days after the date of `since`.
  TimeSpan GetRemainDayTime(DateTime since, int day) const;
  // Until `subTime` before the next midnight.
  TimeSpan GetRemainDayTime(TimeSpan subTime) const;

  // Seasons: the arena season (and the PvP season, which follows its number).
  DateTime GetStartSeasonTime() const;
  TimeSpan GetSeasonRemainTime() const;
  TimeSpan GetPvPSeasonRemainTime() const;
  bool IsSeasonOut() const { return GetSeasonRemainTime().Ticks <= 0; }
  bool IsPvPSeasonOut() const { return GetPvPSeasonRemainTime().Ticks <= 0; }
  void AddSeason(int n);
  // Rolls the season number forward to cover now, restarts the cards' season
  // trophies, the arena pass and the arena pass packages.
  void StartSeason();

  // Granting owned items: the first grant makes an item owned and marks it
  // New; later grants raise an artifact, skin, buff or building one level
  // (capped) and add copies to a card. A key without a table row and without
  // a record grants nothing.
  void AddCard(std::string_view itemKey, int count);
  void AddArtifact(std::string_view itemKey);
  void AddSkin(std::string_view itemKey);
  void AddBuff(std::string_view itemKey);
  void AddBuidling(std::string_view itemKey);
  int GetOpenCardCount() const;
  int GetOpenArtifactCount() const;
  int GetOpenSkinCount() const;

  void ToggleCardSort();
  void ToggleArtifactSort();

  // The artifact upgrade in progress.
  bool IsArtifactUpgrade() const { return !artifactUpgradeKey.empty(); }
  bool IsArtifactUpgrade(const ArtifactData& data) const { return artifactUpgradeKey == data.Key; }
  ArtifactData* GetArtifactUpgradeData() const;
  // Zero for none or an artifact at its highest level; negative once over.
  TimeSpan GetArtifactUpgradeRemainTime(const ArtifactData* data) const;
  TimeSpan GetArtifactUpgradeRemainTime() const { return GetArtifactUpgradeRemainTime(GetArtifactUpgradeData()); }
  eNoticeMarkType GetArtifactUpgradeNoticeMarkType() const;
  // Gems that finish the upgrade now.
  int GetArtifactRemainTimeCost(const ArtifactData* data) const;

  // Level quests: claiming level n counts every level up to n as claimed.
  bool IsUserLevelQuestRewarded(int atLevel) const { return levelQuestRewardedNum >= atLevel; }
  void SetUserLevelQuestReward(int atLevel) { levelQuestRewardedNum = atLevel; }
  // The profile's part of the daily reset: the daily quests refresh (the
  // number of days passed is not used).
  void NewDay(int deltaPassDay) { questData.Reflash(); }

  // Content information shown once.
  bool IsContenstsFirstOpen(eContentsInfoType type) const;
  void SetContenstsFirstOpen(eContentsInfoType type);

  // Saved fields, in the order of the saved text.
  int version = 0;
  bool isInitialize = false;
  std::string nickName;
  std::string emblemKey;
  int level = 0;
  int exp = 0;
  int gold = 0;
  int64_t gainGold = 0;
  int64_t consumeGold = 0;
  int gem = 0;
  int64_t gainGem = 0;
  int64_t consumeGem = 0;
  float consumeCash = 0;
  int skinScroll = 0;
  int gainSkinScroll = 0;
  int consumeSkinScroll = 0;
  int buffCoin = 0;
  int gainBuffCoin = 0;
  int consumeBuffCoin = 0;
  int bestArena = 0;
  int bestTrophy = 0;
  int trophy = 0;
  int playCount = 0;
  int pvpTrophy = 0;
  int pvpContinueWin = 0;
  int bestPvPSeasonTrophy = 0;
  int bestPvPSeasonTier = 0;
  int bestPvPTrophy = 0;
  int bestPvPTier = 0;
  int win = 0;
  int prefectWin = 0;
  int pvpWin = 0;
  int logTrophy = 0;
  int logPlayTimeMinute = 0;
  int logPlayTimeHour = 0;
  int accuAdsCount = 0;
  int systemLanguage = 0;
  QuestData questData;
  BattlePassData battlePassData;
  TavrendelData tavrendelData;
  OptionData optionData;
  int pvpSeason = 0;
  bool isStartPvP = false;
  std::vector<std::unique_ptr<PvPData>> pvpList;
  PvPBattlePassData pvpBattlePassData;
  PvPDeckPool pvpDeckPool;
  PvPTicket pvpTicket;
  std::vector<std::unique_ptr<ArenaData>> arenaList;
  std::vector<std::unique_ptr<CardData>> cardDataList;
  std::vector<std::unique_ptr<ArtifactData>> artifactDataList;
  std::vector<std::unique_ptr<SkinData>> skinDataList;
  std::vector<std::unique_ptr<BuffData>> buffDataList;
  int attendanceIndex = 0;
  std::vector<AttendanceData> attendanceDataList;
  std::string artifactUpgradeKey;
  SerializeDateTime artifactUpgradeTime;
  int deckCardIndex = 0;
  eCardSortType cardSortType = eCardSortType::Level;
  std::vector<DeckData> deckCardDataList;
  eArtifactSortType artifactSortType = eArtifactSortType::Open;
  int levelQuestRewardedNum = 0;
  std::vector<GuideData> guideDataList;
  std::vector<TutorialData> tutorialDataList;
  std::vector<int> simpleTutorialDataList;
  std::vector<int> contentsFirstOpenList;
  std::vector<std::unique_ptr<ShopDailyData>> shopDailyList;
  ShopMenuGemData shopMenuGemData;
  ShopMenuDailyData shopMenuDailyData;
  ShopMenuPvPTicketData shopMenuPvPTicketData;
  ShopMenuBattlePassPackageData shopMenuBattlePassData;
  ShopMenuPvPBattlePassPackageData shopMenuPvPBattlePassData;
  ShopMenuNoAdsPackageData shopMenuNoAdsPackageData;
  ShopMenuPeriodPackageData shopMenuPeriodPackageData;
  ShopMenuPersonalPackageData shopMenuPersonalPackageData;
  ShopMenuGrowthBoosterPackageData shopMenuGrowthBoosterPackageData;
  ShopMenuPigBankData shopMenuPigBankData;
  SerializeDateTime startTime;
  SerializeDateTime playTime;  // a duration
  SerializeDateTime cloudSaveTime;
  int passDay = 0;
  int retentionDay = 0;
  int season = 0;
  int clearRewardCount = 0;
  int pvpClearRewardCount = 0;
  int adsChanceRewardCount = 0;
  int personalPromotionCount = 0;
  int adsCardWoodAdsRewardCount = 0;
  int adsCardBronzeAdsRewardCount = 0;
  int adsCardSilverAdsRewardCount = 0;
  int citizenGoldRewardCount = 0;
  SerializeDateTime localTimeOffset;  // a duration
  int freeRewardCardPackIndex = 0;
  SerializeDateTime freeRewardCardPackTime;
  int adsFreeRewardCardPackCount = 0;
  eReviewState reviewState = eReviewState::Start;
  bool isReview = false;
  int reviewTrophy = 0;
  eShopType noticeNewGoodsType = eShopType::None;
  int stupidArenaPlayCount = 0;
  int stupidArenaPlayMAX = 0;
  int arenaFailedContinuousCount = 0;
  // Store products of one-time packages the profile holds (bought or
  // restored), so a restore never grants one twice, also after the counts
  // of a season or a restart start again.
  std::vector<std::string> purchasedProductList;
  // The store transactions whose goods this profile was given, saved with the
  // goods, so a transaction the store delivers again is never granted twice.
  std::vector<std::string> grantedTransactionList;

  template <class F>
  void Fields(F& f) {
    f("version", version);
    f("isInitialize", isInitialize);
    f("nickName", nickName);
    f("emblemKey", emblemKey);
    f("level", level);
    f("exp", exp);
    f("gold", gold);
    f("gainGold", gainGold);
    f("consumeGold", consumeGold);
    f("gem", gem);
    f("gainGem", gainGem);
    f("consumeGem", consumeGem);
    f("consumeCash", consumeCash);
    f("skinScroll", skinScroll);
    f("gainSkinScroll", gainSkinScroll);
    f("consumeSkinScroll", consumeSkinScroll);
    f("buffCoin", buffCoin);
    f("gainBuffCoin", gainBuffCoin);
    f("consumeBuffCoin", consumeBuffCoin);
    f("bestArena", bestArena);
    f("bestTrophy", bestTrophy);
    f("trophy", trophy);
    f("playCount", playCount);
    f("pvpTrophy", pvpTrophy);
    f("pvpContinueWin", pvpContinueWin);
    f("bestPvPSeasonTrophy", bestPvPSeasonTrophy);
    f("bestPvPSeasonTier", bestPvPSeasonTier);
    f("bestPvPTrophy", bestPvPTrophy);
    f("bestPvPTier", bestPvPTier);
    f("win", win);
    f("prefectWin", prefectWin);
    f("pvpWin", pvpWin);
    f("logTrophy", logTrophy);
    f("logPlayTimeMinute", logPlayTimeMinute);
    f("logPlayTimeHour", logPlayTimeHour);
    f("accuAdsCount", accuAdsCount);
    f("systemLanguage", systemLanguage);
    f("questData", questData);
    f("battlePassData", battlePassData);
    f("tavrendelData", tavrendelData);
    f("optionData", optionData);
    f("pvpSeason", pvpSeason);
    f("isStartPvP", isStartPvP);
    f("pvpList", pvpList);
    f("pvpBattlePassData", pvpBattlePassData);
    f("pvpDeckPool", pvpDeckPool);
    f("pvpTicket", pvpTicket);
    f("arenaList", arenaList);
    f("cardDataList", cardDataList);
    f("artifactDataList", artifactDataList);
    f("skinDataList", skinDataList);
    f("buffDataList", buffDataList);
    f("attendanceIndex", attendanceIndex);
    f("attendanceDataList", attendanceDataList);
    f("artifactUpgradeKey", artifactUpgradeKey);
    f("artifactUpgradeTime", artifactUpgradeTime);
    f("deckCardIndex", deckCardIndex);
    f("cardSortType", cardSortType);
    f("deckCardDataList", deckCardDataList);
    f("artifactSortType", artifactSortType);
    f("levelQuestRewardedNum", levelQuestRewardedNum);
    f("guideDataList", guideDataList);
    f("tutorialDataList", tutorialDataList);
    f("simpleTutorialDataList", simpleTutorialDataList);
    f("contentsFirstOpenList", contentsFirstOpenList);
    f("shopDailyList", shopDailyList);
    f("shopMenuGemData", shopMenuGemData);
    f("shopMenuDailyData", shopMenuDailyData);
    f("shopMenuPvPTicketData", shopMenuPvPTicketData);
    f("shopMenuBattlePassData", shopMenuBattlePassData);
    f("shopMenuPvPBattlePassData", shopMenuPvPBattlePassData);
    f("shopMenuNoAdsPackageData", shopMenuNoAdsPackageData);
    f("shopMenuPeriodPackageData", shopMenuPeriodPackageData);
    f("shopMenuPersonalPackageData", shopMenuPersonalPackageData);
    f("shopMenuGrowthBoosterPackageData", shopMenuGrowthBoosterPackageData);
    f("shopMenuPigBankData", shopMenuPigBankData);
    f("startTime", startTime);
    f("playTime", playTime);
    f("cloudSaveTime", cloudSaveTime);
    f("passDay", passDay);
    f("retentionDay", retentionDay);
    f("season", season);
    f("clearRewardCount", clearRewardCount);
    f("pvpClearRewardCount", pvpClearRewardCount);
    f("adsChanceRewardCount", adsChanceRewardCount);
    f("personalPromotionCount", personalPromotionCount);
    f("adsCardWoodAdsRewardCount", adsCardWoodAdsRewardCount);
    f("adsCardBronzeAdsRewardCount", adsCardBronzeAdsRewardCount);
    f("adsCardSilverAdsRewardCount", adsCardSilverAdsRewardCount);
    f("citizenGoldRewardCount", citizenGoldRewardCount);
    f("localTimeOffset", localTimeOffset);
    f("freeRewardCardPackIndex", freeRewardCardPackIndex);
    f("freeRewardCardPackTime", freeRewardCardPackTime);
    f("adsFreeRewardCardPackCount", adsFreeRewardCardPackCount);
    f("reviewState", reviewState);
    f("isReview", isReview);
    f("reviewTrophy", reviewTrophy);
    f("noticeNewGoodsType", noticeNewGoodsType);
    f("stupidArenaPlayCount", stupidArenaPlayCount);
    f("stupidArenaPlayMAX", stupidArenaPlayMAX);
    f("arenaFailedContinuousCount", arenaFailedContinuousCount);
    f("purchasedProductList", purchasedProductList);
    f("grantedTransactionList", grantedTransactionList);
  }

 private:
  GameData* game_ = nullptr;
};

}  // namespace qm
