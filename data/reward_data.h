// One reward value: anything the player can receive (a currency amount, an
// item, PvP tickets, a box or a bundle). The profile saves its type, amount,
// item key and whether it was taken (quest chests and tasks, the daily shop
// slots); the rest is rebuilt. Boxes and bundles expand into their contents
// once per object. Granting goes through GameData::AddReward. The rules read
// the running game's live state (Data::Game) and tables.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/profile_enums.h"
#include "data/table_enums.h"

namespace qm {

struct TableGiftData;
struct TableRewardBoxData;
struct TableCardData;
struct TableRuneData;

// Where a reward may be taken: Arena asks for the reward's arena to be reached.
enum class eRewardCondition : int { None = 0, Arena = 1, All = 1 };

// Where a reward comes from; the analytics event names carry it.
enum class eRewardTiming : int {
  None = 0, LevelGoal, BattlePassFree, QuestFree, QuestAchieve, AchieveTrophy, WinReward, BattlePassPremium,
  ShopArenaPack, ShopLimitedPack, ShopPersonalPack, ShopGrowthBoosterPackagePack, ShopGold, ShopGem, ShopScroll,
  PopupAdChance, CardPackGoldBonus, SeasonReward, AttendanceReward, GuideQuest, FreeCardPack, Idle, IdleMultiply,
  AchieveCrown, PvPBattlePassFree, PvPBattlePassPremium, PvPSeasonReward, PvPWinReward, ShopNoAdsPack,
};

struct RewardData {
  eRewardType rewardType = eRewardType::None;
  float amount = 0;
  std::string key;
  bool isRewarded = false;

  // --- Not saved.
  std::vector<RewardData> rewardDataList;  // a box's or bundle's contents once drawn
  eRewardCondition conditionMask = eRewardCondition::None;
  eRewardTiming rewardTiming = eRewardTiming::None;
  std::function<bool(const std::string& cardKey)> onMatchFunc;  // an extra card filter for contents

  // Copies are plain member copies (lists of rewards move about); the
  // game's own copy set-up, which drops the taken flag and the contents, is
  // Clone.
  RewardData() = default;
  // Sets the fields, then Initialize.
  RewardData(eRewardType type, float amount, std::string key, eRewardCondition condition = eRewardCondition::None);
  // Type and key from the gift row's entry picked last, then Initialize.
  RewardData(const TableGiftData& gift, float amount, eRewardCondition condition);
  // One entry of the gift row of that key picked by its weights; a key
  // without a gift row gives an empty reward.
  RewardData(std::string_view giftKey, float amount, eRewardCondition condition);

  // The same set-ups on this object. Each drops contents drawn before; a
  // gift key without a gift row leaves the reward as it was.
  void Initialize(const RewardData& other);
  void Initialize(eRewardType type, float amount, std::string key, eRewardCondition condition);
  void Initialize(const TableGiftData& gift, float amount, eRewardCondition condition);
  void Initialize(std::string_view giftKey, float amount, eRewardCondition condition);
  // With an empty key: a rate reward becomes its currency scaled by the best
  // arena's reward, a box or bundle gets its reward-box key. A rate reward
  // that has a key keeps its rate type (and grants nothing).
  void Initialize();

  // Type, amount, key, condition and timing of this one; not taken, no contents.
  RewardData Clone() const;
  void SetRewardTiming(eRewardTiming timing) { rewardTiming = timing; }

  int GetRewardArena() const;
  // The Arena condition is set and the best arena reached the reward's arena.
  bool IsRewardArena() const;
  // None while the Arena condition is unmet; else Notice until taken.
  eNoticeMarkType GetNoticeIconMark() const;
  // The contents of a box or bundle, drawn on the first call that finds none
  // and kept; null for other types or without the reward-box row.
  std::vector<RewardData>* GetRewardList();
  // How many different cards a bundle of `count` cards is split into.
  static int GetBundleKindCount(eGradeType grade, int count);
  // How much of this reward the player holds now.
  int GetTotalCount() const;

  // Kinds of reward type.
  static bool IsCardBox(eRewardType type);
  static bool IsRuneBox(eRewardType type);
  static bool IsBox(eRewardType type) { return IsCardBox(type) || IsRuneBox(type); }
  static bool IsCardBundle(eRewardType type);
  static bool IsRuneBundle(eRewardType type);
  static bool IsBundle(eRewardType type) { return IsCardBundle(type) || IsRuneBundle(type); }
  static bool IsCardKind(eRewardType type) {
    return type == eRewardType::Card || IsCardBundle(type) || IsCardBox(type);
  }
  static bool IsRuneKind(eRewardType type) {
    return type == eRewardType::Artifact || IsRuneBundle(type) || IsRuneBox(type);
  }
  static bool IsBoosterKind(eRewardType type);
  bool IsCardBox() const { return IsCardBox(rewardType); }
  bool IsRuneBox() const { return IsRuneBox(rewardType); }
  bool IsBox() const { return IsBox(rewardType); }
  bool IsCardBundle() const { return IsCardBundle(rewardType); }
  bool IsRuneBundle() const { return IsRuneBundle(rewardType); }
  bool IsBundle() const { return IsBundle(rewardType); }
  bool IsCardKind() const { return IsCardKind(rewardType); }
  bool IsRuneKind() const { return IsRuneKind(rewardType); }
  bool IsBoosterKind() const { return IsBoosterKind(rewardType); }
  // The reward-box key of a box or bundle type; "" for other types.
  static std::string_view GetRewardBoxKey(eRewardType type);

  // Contents of one grade: `count` copies split over at most `kinds`
  // different items, added only when the chance `probability` comes up.
  void AddRewardCardList(eGradeType grade, int count, int kinds, float probability);
  bool MatchRewardCard(const TableCardData& row, eGradeType grade) const;
  void AddRewardRuneList(eGradeType grade, int count, int kinds, float probability);
  bool MatchRewardRune(const TableRuneData& row, eGradeType grade) const;

  template <class F>
  void Fields(F& f) {
    f("rewardType", rewardType);
    f("amount", amount);
    f("key", key);
    f("isRewarded", isRewarded);
  }

 private:
  void SetUp(eRewardType type, float amount, std::string key, eRewardCondition condition);
  void AddRewardCardList(const TableRewardBoxData& row);
  void AddRewardRuneList(const TableRewardBoxData& row);
};

}  // namespace qm
