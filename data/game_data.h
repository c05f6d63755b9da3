// The player's live state: the saved profile UserData and everything rebuilt
// from it and the tables at every start (lookups of the collections, the
// current deck, the town's buildings, content locks, finished tutorials, the
// results of the battle in progress). Its operations change memory only; a
// caller that wants a change to last asks for a save (Data::SaveData).
// Reached through Data::Game; tests may make one of their own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/battle_result.h"
#include "data/dungeon_data.h"
#include "data/game_data_services.h"
#include "data/lock_contents_data.h"
#include "data/notice_icon_data.h"
#include "data/player_user_data.h"
#include "data/profile_enums.h"
#include "data/profile_storage.h"
#include "data/user_data.h"
#include "foundation/date_time.h"
#include "foundation/game_clock.h"

namespace qm {

struct BaseBattleRewardData;
struct TableStatData;
struct TableStatIncreaseData;
struct TableTutorialData;
class IQuestChecker;
struct JsonParseResult;

class GameData : public IStoredTimeOffset {
 public:
  static constexpr std::string_view KEY_USER = "key_user";
  static constexpr int kVersion = 3;

  GameData();
  ~GameData() override;
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  // --- The profile.
  UserData& User() { return *userData; }
  const UserData& User() const { return *userData; }
  // Replaces the profile (and binds it to this live state).
  void SetUser(std::unique_ptr<UserData> user);

  // --- Start-up.
  // First run: the starting values, once per profile. True when they were applied.
  bool Initialize();
  // The starting values without testing or setting isInitialize.
  void InitializeData();
  void Initialize_User();
  void Initialize_Option();
  // The device's language when the game has texts for it, else English.
  static int GetSystemLanguage();
  // The rebuild from profile and tables, in its fixed order.
  void OnStart();
  void Start_Arena();
  void Start_PvP();
  void Start_User();
  void Start_Card();
  void Start_Artifact();
  void Start_Skin();
  void Start_Buff();
  void Start_Tavrendel();
  void Start_LockContents();
  void Start_Tutorial();

  // --- Storage (the profile file "key_user.bin" in the persistent data folder).
  static std::string GetFileFullPath(std::string_view key);
  // Writes the profile unless IsLockSaveData is set. False when writing failed
  // (the old file stays); a locked or empty save is not a failure.
  bool SaveData();
  // Why the last save failed; "" after a good one.
  const std::string& LastSaveError() const { return lastSaveError_; }
  // Reads the profile; no file gives a fresh profile. A damaged file is moved
  // aside and the backup, else a fresh profile, is used (see LoadNotice).
  // Fields that could not be used (of the wrong type, out of their bounds,
  // mended bytes) are reset alone after the file is copied aside as it was;
  // a file that cannot be read is left alone and this run saves nothing, as
  // does a run whose data folder takes no writes.
  void LoadData();
  // False when this run must not write the profile (a file could not be read,
  // or a copy that had to be kept first could not be made).
  bool MaySave() const { return saveBlocked_.empty(); }
  // The places of the fields the last load could not use as written, each
  // once ("gold", "arenaList[1].Key", "cardDataList[4]" for a dropped record).
  const std::vector<std::string>& RepairedFields() const { return repairedFields_; }
  // Deletes the profile, its backup and temporaries, then every preference.
  void DeleteData();
  // Writes a JSON text as a key's file; nothing for an empty text.
  static bool SaveFileJson(std::string_view key, std::string_view jsonText);
  static bool LoadFromCloud(std::string_view jsonText) { return SaveFileJson(KEY_USER, jsonText); }
  // The text the cloud copy stores.
  std::string SaveToCloudJson() const;
  // Whether a cloud text may replace the profile: a JSON object of a profile
  // that went through its first run. `why` says what is wrong.
  static bool IsValidProfileText(std::string_view jsonText, std::string* why = nullptr);
  // The whole file of a key; empty when absent.
  static std::string LoadFileToByteArray(std::string_view key);
  // Migration to the current schema version.
  void OnVersionCheck();

  // What happened to the profile file at the last load, for the one notice
  // the player gets; TakeLoadNotices hands them out once, most important
  // first (a save that failed before then adds SaveFailed). TakeLoadNotice
  // gives the first of them.
  const ProfileLoadReport& LoadReport() const { return loadReport_; }
  std::vector<ProfileLoadNotice> TakeLoadNotices();
  ProfileLoadNotice TakeLoadNotice();

  // --- Seasons (the parts the profile's first run and migration need).
  void StartSeasonPvP();
  // The last PvP entry whose tier the crowns reach; 0 when none, like the arena road.
  int GetCurrentPvPIndex() const;
  PvPData* GetCurrentPvPData() const;  // null for an empty road

  // --- Tutorials (what the migration needs).
  bool IsTutorialComplete(eTutorialType type) const;
  void SetTutorialData(eTutorialType type);
  void SetTutorialComplete(eTutorialType type);
  void SetForceTutorialComplete(eTutorialType type);

  // --- Owned items: lookups, counts and cached sums.
  ArtifactData* GetArtifactData(std::string_view key) const;
  // The first artifact, in list order, whose row has that sort index.
  ArtifactData* GetArtifactData(int number) const;
  SkinData* GetSkinData(std::string_view key) const;
  BuffData* GetBuffData(std::string_view key) const;
  int GetArtifactExistenceCount() const;
  int GetSkinExistenceCount() const;
  int GetBuffExistenceCount() const;
  // Level-ups done over owned records (levels above the start level).
  int GetCardLevelUpCount() const;
  int GetArtifactLevelUpCount() const;
  int GetSkinLevelUpCount() const;
  int GetBuffLevelUpCount() const;
  float GetArtifactAverageLevel();
  float GetSkinAverageLevel();
  float GetBuffAverageLevel();

  // --- Cards and decks.
  CardData* GetCardData(std::string_view key) const;
  CardData* GetCurrentDeckCardData(std::string_view key) const;
  void ReflashCardData();
  void SetCardDeck(int index);
  DeckData* GetDeckData();
  const DeckData* GetDeckData() const;
  const std::vector<std::string>& GetDeckCardKeyList() const;
  const std::vector<std::string>& GetDeckCardKeyList(int deckIndex) const;
  void AddCardDeckTrophy(int trophy);
  void SubCardDeckTrophy(int trophy);
  int GetCardTrophyBonusCount() const;
  void AddDeckCardUseCount();
  CardData* GetFavoritesCardData() const;
  float GetCardDeckAverageLevel() const;
  void StartSeasonCard();
  void ToggleCardSort() { userData->ToggleCardSort(); }
  void SortCardInven();
  // Negative when a comes before b.
  static int CompareCardInven(const CardData& a, const CardData& b, eCardSortType type);
  static float GetStat(eStatType type, const TableStatData* stat, const TableStatIncreaseData* increase, int level);

  // --- Artifacts, skins, buffs.
  bool IsArtifactAbility(std::string_view key) const;
  float GetArtifactValue(std::string_view key) const;
  float GetArtifactValue(std::string_view key, int level) const;
  float GetArtifactAtkRate();
  void SortArtifactInven();
  int CompareArtifactInven(const ArtifactData& a, const ArtifactData& b) const;
  float GetSkinHPRate();
  float GetBuffValue(std::string_view key) const;

  // --- Town.
  qm::BuildingCastleData* BuildingCastleData() const { return userData->tavrendelData.castleData.get(); }
  qm::BuildingArtifactData* BuildingArtifactData() const { return userData->tavrendelData.artifactData.get(); }
  qm::BuildingSkinData* BuildingSkinData() const { return userData->tavrendelData.skinData.get(); }
  qm::BuildingGemMineData* BuildingGemMineData() const { return userData->tavrendelData.gemMineData.get(); }
  qm::BuildingTrophyShopData* BuildingTrophyShopData() const { return userData->tavrendelData.trophyShopData.get(); }
  BuildingData* GetBuildingData(std::string_view key) const;
  // Gems that finish the running step now; 0 once its time is over.
  int GetBuildingRemainTimeGemCost(const BuildingData& data) const;

  // --- Content locks.
  bool IsLockContents(eLockContentsType type) const;
  bool IsLockContentsActive(eLockContentsType type) const;
  const LockContentsData* GetLockContents(eLockContentsType type) const;
  int GetLockContentsLevel(eLockContentsType type) const;
  bool IsNewLockContents(int level) const;
  static std::string GetLockContentsNameKey(eLockContentsType type);
  static std::string GetSpriteName(eLockContentsType type);

  // --- Answers of the shop: whether a booster or the no-ads package is
  // owned (HasReward) and whether each season pass's premium is bought.
  bool HasReward(eRewardType type) const;
  bool IsBattlePassPurchased() const;
  bool IsPvPBattlePassPurchased() const;

  // --- Rewards.
  // Grants one reward by its type (boxes and bundles through their
  // contents) and reports it; does not save.
  void AddReward(RewardData& reward);
  // Grants each in order, then asks for a save in 1 s.
  void AddReward(std::vector<RewardData>& rewards);
  // The arena a reward of that type needs: 1 for every type.
  int GetRewardArena(eRewardType type) const { return 1; }
  // The best arena's reward amounts that scale rate rewards; 0 when the best
  // arena is outside the arena list.
  int GetBestArenaRewardGold() const;
  int GetBestArenaRewardGem() const;
  int GetBestArenaRewardSkinScroll() const;
  // Reports a granted reward to analytics (nothing without the service).
  static void SendEventReward(const RewardData& reward);
  // Tells the lobby's notice icons that a place's mark may have changed.
  static void RenewalNotice(eNoticeIconType type);

  // --- Shop. The saved menus live in the profile; the others are fields
  // below. Start_Shop gives every menu an entry per Shop row of its type.
  void Start_Shop();
  void Initialize_Shop() {}
  qm::ShopMenuGemData& ShopMenuGemData() { return userData->shopMenuGemData; }
  qm::ShopMenuDailyData& ShopMenuDailyData() { return userData->shopMenuDailyData; }
  qm::ShopMenuPvPTicketData& ShopMenuPvPTicketData() { return userData->shopMenuPvPTicketData; }
  qm::ShopMenuBattlePassPackageData& ShopMenuBattlePassData() { return userData->shopMenuBattlePassData; }
  qm::ShopMenuPvPBattlePassPackageData& ShopMenuPvPBattlePassData() { return userData->shopMenuPvPBattlePassData; }
  qm::ShopMenuNoAdsPackageData& ShopMenuNoAdsPackageData() { return userData->shopMenuNoAdsPackageData; }
  qm::ShopMenuPeriodPackageData& ShopMenuPeriodPackageData() { return userData->shopMenuPeriodPackageData; }
  qm::ShopMenuPersonalPackageData& ShopMenuPersonalPackageData() { return userData->shopMenuPersonalPackageData; }
  qm::ShopMenuGrowthBoosterPackageData& ShopMenuGrowthBoosterPackageData() {
    return userData->shopMenuGrowthBoosterPackageData;
  }
  qm::ShopMenuPigBankData& ShopMenuPigBankeData() { return userData->shopMenuPigBankData; }
  qm::ShopMenuData<ShopData> ShopMenuGoldData;
  qm::ShopMenuData<ShopData> ShopMenuScrollData;
  qm::ShopMenuBoxData ShopMenuCardBoxData;
  qm::ShopMenuBoxData ShopMenuRuneBoxData;  // no Shop type fills it
  qm::ShopMenuArenaPackageData ShopMenuArenaPackageData;

  // --- Restored purchases and spending totals.
  // The first Shop row, in table order, sold as that store product; "".
  static std::string GetShopKeyWithInAppID(std::string_view inAppID);
  // Grants a package the store reports as bought: once per product over the
  // profile's life, and never a one-time product the profile already holds.
  void OnRestoreProduct(std::string_view inAppID);
  // Rough dollar worth of an amount of a price type.
  static float GetUSD(ePriceType type, int64_t count);
  float GetGainUSDSum() const;
  float GetConsumeUSDSum() const;
  float GetUSDCardSum() const;
  float GetUSDCardSum(eGradeType grade) const;
  float GetGainUSD() const { return GetGainUSDSum() + GetUSDCardSum(); }

  // --- Battle results and seasons. The entry and result operations change
  // memory only; the result popups that follow save.
  // The last arena entry whose row's open trophies the trophies reach; 0 when none.
  int GetCurrentArenaIndex() const { return GetArenaIndex(userData->trophy); }
  int GetArenaIndex(int trophy) const;
  ArenaData* GetArenaData(int index) const;  // null outside the list
  ArenaData* GetCurrentArenaData() const { return GetArenaData(GetCurrentArenaIndex()); }
  ArenaData* GetPrevArenaData() const;
  int GetCurrentArenaNum() const;  // 1 without a current arena
  float GetMonsterLevel() const;   // 1 without a current arena or level step
  // An assisted run (easier waves after repeated losses) is active.
  bool IsStupidArenaPlay() const { return userData->stupidArenaPlayCount < userData->stupidArenaPlayMAX; }
  // The next arena road reward to show: the first unclaimed reward of the
  // first arena whose rewards are not all taken; null when none is left.
  BaseBattleRewardData* GetCurrentArenaRewardData() const;
  PvPData* GetPvPData(int index) const;
  PvPData* GetPrevPvPData() const;
  // The PvP twin of GetCurrentArenaRewardData.
  BaseBattleRewardData* GetCurrentPvPRewardData() const;
  // The profile's PvP deck pool after its daily refresh, and its deck.
  PvPDeckPool& PvPMineDeckPool();
  DeckData& PvPDeck() { return PvPMineDeckPool().deck; }
  // Arena entry makes a new arena side; PvP entry makes the player's side,
  // then the generated opponent. The battle flow supplies the maker; without
  // one the sides stay empty.
  void OnEnter_Arena();
  void OnEnter_PvP();
  bool IsPlayPvPWowSound() const { return DungeonType == eDungeonType::PvP && PvPWowSoundCount < 3; }
  void Clear_Arena();
  void Failed_Arena();
  void OnClear_PvP();
  void OnFailed_PvP();
  // The trophies fall back to the current arena's open trophies.
  void StartSeasonArena();
  // The battle record, made on first access by the battle flow's factory for
  // the current battle kind; null outside a battle or without a factory.
  DungeonData* GetDungeonData();
  // The next access makes a fresh battle record. A new battle seed is drawn
  // from the game stream and reseeds the battle stream, so the sides, the
  // hand and every gameplay draw after entry replay from that seed alone.
  void OnEnter_Dungeon();
  // The seed of the battle entered last; its record keeps it (DungeonData::Seed).
  uint64_t BattleSeed = 0;
  std::unique_ptr<DungeonData> dungeonData;
  // Makers take the live state they build for, so they can move with the
  // game to a replacing live state (Data::ReplaceGame).
  std::function<std::unique_ptr<DungeonData>(GameData&, eDungeonType)> DungeonDataFactory;

  // --- Tutorials and guide quests.
  bool IsTutorial() const { return CurrentTutorialData != nullptr; }
  bool IsTutorial(eTutorialType type) const;
  eTutorialType CurrentTutorialType() const;
  // The chapter that introduces a lobby content; None for the others.
  static eTutorialType GetTutorialType(eLockContentsType content);
  // The content's chapter while the content is open and the chapter not done.
  eTutorialType GetUnlockContentsAndDontTutorialType(eLockContentsType content) const;
  eTutorialType GetUnlockContentsAndDontTutorialType() const;
  // The chapter the lobby starts next; None when there is none.
  eTutorialType GetStartTutorialType() const;
  bool IsSimpleTutorialComplete(eSimpleTutorialType type) const;
  void SetSimpleTutorialComplete(eSimpleTutorialType type);
  // A tutorial screen starts a chapter: its pages are set and saving holds
  // until the chapter ends.
  void BeginTutorial(eTutorialType type);
  // The running chapter is done: saving resumes, the chapter counts as
  // complete and the profile is saved at the next frame.
  void CompleteTutorial();
  // A chapter left unfinished (its screen closed): saving resumes and the
  // chapter state empties; the chapter stays not complete.
  void DropTutorial();
  // The guide quest in progress; null when none is (or the chain is done).
  GuideData* CurrentGuideData() const;
  void AssignGuide(eGuideType type, int n);
  void Start_Guide();
  void OnGuide();
  bool IsNextGuide() const;
  void OnRewardGuide();
  bool IsGuideComplete() const;
  void Initialize_Tutorial() {}
  void Initialize_Guide() {}
  int CurrentGuideIndex = -1;  // into the profile's guide list; -1 for none

  // --- Attendance.
  std::vector<AttendanceData>& AttendanceDataList() { return userData->attendanceDataList; }
  // Keeps the cycle: rebuilt with fresh entries past its last entry, and
  // filled from the table when empty.
  void CheckAttendanceData();
  void Start_Attendance() { CheckAttendanceData(); }
  void Initialize_Attendance() {}
  // Today's entry; null outside the list.
  AttendanceData* CurrentAttendanceData() const;
  // The entry is today's and not taken yet.
  bool IsAttendanceReward(const AttendanceData& entry) const;
  bool IsAttendanceReward() const;
  // Every entry before it (of an earlier day) was taken.
  bool IsPrevAttendanceRewarded(const AttendanceData& entry) const;
  // At a daily reset: today's entry taken moves the cycle on by one.
  void OnNewDayAttendance();

  // --- The daily reset.
  static constexpr std::string_view RetentionEventKey = "LogEvent_Count_Retention_Date";
  // The day rule, asked at each midnight of the game clock and at start:
  // when more midnights have passed since the profile's start than it has
  // counted, it reports the retention day (through day 60), moves the
  // quests on by the days passed, zeroes the daily counters, counts one
  // retention day, clears the PvP clear rewards, marks the personal offer
  // new while it can be bought and moves attendance on. True when a new day
  // began. Nothing is saved.
  bool CheckPassDay();

  // --- Quests.
  // Reports one game event to the daily tasks (a null checker matches every
  // task of the timing); false, with nothing changed, while the quest
  // content is locked or when no task matched. Nothing is saved.
  bool AssignQuest(eQuestTimingType type, const IQuestChecker* checker, int accumulateValue = 1,
                   int arriveValue = 1);
  // Called for every task made; it only looks the row up.
  void AssignQuestDaily(std::string_view key) const;
  qm::QuestData& QuestData() { return userData->questData; }
  void Start_Quest() { userData->questData.Reflash(); }
  void Initialize_Quest() {}
  void OnVersionCheck_Quest() {}
  // The goal type of the current guide quest; None without one.
  eGuideType GetGuideQuestType() const;
  // A level quest of that level can be claimed now.
  bool IsLevelQuestReward(int level) const;
  // Claims the level quest of that level (and every one below) and grants
  // the reward its row shows (GetLevelQuestReward); false when it cannot be
  // claimed.
  bool OnRewardLevelQuest(int level);
  // The reward of the level quest of that level, drawn from the row's
  // weighted gift once for the run: the row shows it and the claim grants
  // it. Empty without the row.
  const RewardData& GetLevelQuestReward(int level);

  // --- Notice marks, computed afresh at every ask.
  // Registers every mark place, once per live state.
  void Start_NoticeIcon();
  void Initialize_NoticeIcon() {}
  // None (and count 0) for a place that is not registered.
  eNoticeMarkType GetNoticeIconMark(eNoticeIconType type) const;
  int GetNoticeIconCount(eNoticeIconType type) const;
  // Passed to the place's record, which ignores it.
  void SetNoticeIconMark(eNoticeIconType type, eNoticeMarkType mark, const IEventParam* param);
  std::map<eNoticeIconType, std::unique_ptr<INoticeIconData>> noticeIconDic;

  // The profile's stored offset, which the game clock adds to server time.
  SerializeDateTime LocalTimeOffset() const override { return userData->localTimeOffset; }

  // Reports an analytics event through the platform services (nothing
  // without them).
  static void SendEvent(std::string_view key, int number = -1, std::string_view name = {});

  // --- The battle's result, committed once when the outcome is decided:
  // everything it earns or costs (the operations above, the deck's trophies,
  // the streak, the quest counters, the win's box or gold) is written into the
  // profile and saved before a result popup shows. BattleResult keeps what
  // the popups show; a second call for the same battle does nothing. False
  // when the save failed (the result stays in memory).
  bool CommitArenaClear();
  bool CommitArenaFailed();
  bool CommitPvPClear();
  bool CommitPvPFailed();
  // Saves the profile at once (a grant the player must keep); a failed save
  // stays in memory and the autosave tries again. False when it failed.
  bool SaveNow();

  // --- Fields (not saved; the saved state is userData).
  bool IsLockSaveData = false;  // set by the tutorial screens while a tutorial runs
  eDungeonResultType ArenaResultType = eDungeonResultType::None;
  BattleResultRecord BattleResult;  // the last battle's committed result
  int ArenaGold = 0, ArenaStar = 0, ArenaTropy = 0, ArenaExp = 0, ArenaCardTropy = 0, ArenaPigGold = 0;
  std::unique_ptr<PlayerUserData> ArenaUserData;
  std::function<std::unique_ptr<PlayerUserData>(GameData&, ePlayerUserKind)> PlayerUserDataFactory;
  std::unordered_map<std::string, ArtifactData*> ArtifactDic;
  float artifactAtkRate = 0;
  bool IsArtifactAtkDirty = true;
  float ArtifactAverageLevel = 0;
  bool IsArtifactAverageLevelDirty = true;
  std::unordered_map<std::string, BuffData*> BuffDic;
  float buffAverageLevel = 0;
  bool IsBuffAverageLevelDirty = true;
  std::vector<CardData*> CurrentDeckCardList;
  std::vector<CardData*> CurrentInvenCardList;
  std::unordered_map<std::string, CardData*> CardDic;
  std::unordered_map<std::string, std::unique_ptr<CardData>> SideCardDic;
  eDungeonType DungeonType = eDungeonType::None;
  std::vector<BuildingData*> BuildingDataList;
  std::map<eLockContentsType, std::unique_ptr<LockContentsData>> lockContentsDic;
  std::unique_ptr<PlayerUserData> PVPUserMineData, PVPUserEnemyData;
  eDungeonResultType PvPResultType = eDungeonResultType::None;
  int PvPGold = 0, PvPStar = 0, PvPTropy = 0, PvPWowSoundCount = 0;
  bool IsArenaClearAdsGoldWatch = false;
  ePromotionType PromotionType = ePromotionType::AdsChance;
  float PromotionSumProbatilityRate = 0;
  std::unordered_map<std::string, SkinData*> SkinDic;
  float skinHPRate = 0;
  bool IsSkinHPDirty = true;
  float skinAverageLevel = 0;
  bool IsSkinAverageLevelDirty = true;
  TutorialData* CurrentTutorialData = nullptr;
  std::vector<const TableTutorialData*> CurrenTableTutorialDataList;
  std::set<int> TutorialCompletes;
  std::unique_ptr<UserData> userData;
  int Version = kVersion;
  SerializeDateTime IntervalTime;  // game-clock time up to which play time was counted

 private:
  void AddLoadNotice(ProfileLoadNotice notice);
  // Copies the loaded file beside itself; false (and saving blocked) when it cannot.
  bool KeepLoadedFile(ProfileStorage& storage, std::string_view suffix, std::string_view why);

  ProfileLoadReport loadReport_;
  std::string lastSaveError_;
  std::string saveBlocked_;  // why this run writes no profile; "" when it may
  // What the player is told when a save is refused: a file could not be
  // read (CannotSave), or the folder takes no writes (SaveFailed).
  ProfileLoadNotice saveBlockedNotice_ = ProfileLoadNotice::CannotSave;
  std::vector<std::string> repairedFields_;
  std::map<int, RewardData> levelQuestRewards_;  // drawn once per run, by level
  std::vector<ProfileLoadNotice> loadNotices_;
  bool loadNoticeTaken_ = false;
  int loadedVersion_ = 0;          // the schema version the loaded file had
};

}  // namespace qm
