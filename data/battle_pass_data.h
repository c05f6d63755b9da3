// The two season passes, saved in the profile: claimed tiers on the free and
// premium tracks and the stars of the season (ten make a tier). Battle
// results add stars; a season start restarts the pass.
#pragma once

#include <string>

namespace qm {

class GameData;

// The two rewards of one tier.
struct BattlePassRewardInfo {
  std::string freeGiftKey;
  float freeAmount = 0;
  std::string premiumGiftKey;
  float premiumAmount = 0;
};

struct BaseBattlePassData {
  int rewardFreeTier = 0;     // highest tier whose free reward was claimed
  int rewardPrimiumTier = 0;  // the same for the premium track

  virtual ~BaseBattlePassData() = default;

  virtual int Star() const = 0;
  virtual void SetStar(int star) = 0;
  virtual int GetBattlePassCount() const = 0;  // tiers in the pass's table
  virtual bool IsPremiumIsPurchased() const = 0;
  virtual void StartSeason();

  // min(star / 10 + 1, MaxTier).
  int Tier() const;
  // All tiers with the premium pass; else two per elapsed day of the arena
  // season. Always within 1 and the pass's row count.
  int MaxTier() const;
  // star = min(star + n, MaxTier x 10 - 10).
  void AddStar(int n);
  int GetMaxStarCount() const { return MaxTier() * 10 - 10; }
  bool IsMaxStar() const { return Star() >= GetMaxStarCount(); }

  // What the pass screens show and claim by. Tiers count from 1; a track's
  // rewards are claimed in tier order.
  int ViewTier() const { return Tier() + 1; }
  // The stars shown inside the current tier.
  int ViewStar() const;
  bool IsTotalMaxStar() const { return Star() >= GetBattlePassCount() * 10 - 10; }
  void ReflashBattlePass() {}
  void SetRewardFree(int tier) { rewardFreeTier = tier; }
  void SetRewardPremium(int tier) { rewardPrimiumTier = tier; }
  bool IsCurrentTier(int tier) const { return tier == Tier(); }
  bool IsRewardTier(int tier) const { return Tier() >= tier; }   // reached
  bool IsOpenTier(int tier) const { return MaxTier() >= tier; }  // unlocked
  bool IsRewardFree(int tier) const { return rewardFreeTier < tier; }  // not claimed yet
  bool IsRewardPremium(int tier) const { return rewardPrimiumTier < tier; }
  bool IsRewardedPremium(int tier) const { return rewardPrimiumTier >= tier; }
  // An earlier reward of the track is still unclaimed.
  bool IsPrevRewardFree(int tier) const { return rewardFreeTier < tier - 1; }
  bool IsPrevRewardPremium(int tier) const { return rewardPrimiumTier < tier - 1; }
  // The claimed tier of the lagging track (free; premium counts once bought).
  int GetRewardTireMinIndex() const;
  bool IsRewardedMaxTier() const { return GetRewardTireMinIndex() >= GetBattlePassCount(); }
  // The tier is the next one to claim on the lagging track.
  bool IsCurrentReward(int tier) const;
  // Some reward of a track that counts is reached and not claimed yet.
  bool IsReward() const;
  // The rewards of tier `num`; empty outside the table.
  virtual BattlePassRewardInfo GetBattlePassRewardInfo(int num) = 0;

  void Bind(GameData& game) { game_ = &game; }

  template <class F>
  void Fields(F& f) {
    f("rewardFreeTier", rewardFreeTier);
    f("rewardPrimiumTier", rewardPrimiumTier);
  }

 protected:
  GameData* game_ = nullptr;
};

// The arena pass.
struct BattlePassData : BaseBattlePassData {
  int star = 0;

  int Star() const override { return star; }
  void SetStar(int value) override { star = value; }
  int GetBattlePassCount() const override;
  bool IsPremiumIsPurchased() const override;
  // Also keeps the stars of the arena win that ended the season.
  void StartSeason() override;
  BattlePassRewardInfo GetBattlePassRewardInfo(int num) override;

  template <class F>
  void Fields(F& f) {
    BaseBattlePassData::Fields(f);
    f("star", star);
  }
};

// The PvP pass, with this season's limited premium skin.
struct PvPBattlePassData : BaseBattlePassData {
  int star = 0;
  int skinLimitedIndex = -1;  // none chosen yet

  int Star() const override { return star; }
  void SetStar(int value) override { star = value; }
  int GetBattlePassCount() const override;
  bool IsPremiumIsPurchased() const override;
  // Also moves to the next limited skin of the list.
  void StartSeason() override;
  // The tier's rewards, the limited-skin marker replaced (ConvertSkinLimited).
  BattlePassRewardInfo GetBattlePassRewardInfo(int num) override;
  // This season's limited premium skin; "" outside the list. Reading it
  // before any season start chose one settles on the first skin, so the
  // next season start moves on to the second.
  std::string GetSkinLimitedKey();
  // A premium reward marked as the limited skin becomes this season's skin
  // gift, or skin scrolls of the row's amount when the skin is owned.
  BattlePassRewardInfo ConvertSkinLimited(int num, BattlePassRewardInfo info);

  template <class F>
  void Fields(F& f) {
    BaseBattlePassData::Fields(f);
    f("star", star);
    f("skinLimitedIndex", skinLimitedIndex);
  }

 private:
  // The index, a negative one first set to 0.
  int LimitedSkinIndex();
};

}  // namespace qm
