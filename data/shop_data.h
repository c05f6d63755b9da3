// The player's state of the shop's offers, one entry per Shop row: whether it
// can be bought now and what has been bought, with purchase counters and
// time stamps that the saved menus keep in the profile. The shop screens and
// the payment step ask and record; they grant the goods themselves. An entry
// whose row has left the table is kept but answers as nothing for sale.
#pragma once

#include "data/i_game_data.h"
#include "data/reward_data.h"
#include "foundation/date_time.h"

namespace qm {

struct TableShopData;

struct ShopData : IGameData {
  using IGameData::IGameData;

  // The Shop row of Key; null when it has left the table.
  const qm::TableShopData* TableShopData() const;
  // Some checks open a sale window, so asking may change the entry.
  virtual bool CanPurchase();
};

struct ShopGemData : ShopData {
  int purchaseCount = 0;

  // The first purchase of a pack gives double gems.
  bool IsFirstPurchase() const { return purchaseCount <= 0; }
  void OnPurchase();

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("purchaseCount", purchaseCount);
  }
};

// Skin scrolls are sold once the skin workshop is built.
struct ShopScrollData : ShopData {
  bool CanPurchase() override;
};

struct ShopBoxData : ShopData {
  bool isPurchase = false;  // never set by the game, so a box can always be bought

  bool CanPurchase() override;

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("isPurchase", isPurchase);
  }
};

// One slot of the daily shop; its goods are drawn when the slot is made.
struct ShopDailyData : ShopData {
  RewardData rewardData;

  // A slot read from a profile: its members follow.
  ShopDailyData() = default;
  // A new slot of that row, goods drawn (Initialize).
  explicit ShopDailyData(std::string key);
  void Initialize();
  // Until the slot's goods are taken.
  bool CanPurchase() override;
  // Notice while the free slot (number 1) can still be taken.
  eNoticeMarkType GetNoticeMarkType();

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("rewardData", rewardData);
  }
};

// PvP tickets, with a daily purchase limit.
struct ShopPvPTicketData : ShopData {
  SerializeDateTime purchaseTime;
  int userPurchaseCount = 0;

  bool CanPurchase() override { return CanPurchaseCount(); }
  bool CanPurchaseCount() const;
  virtual void OnPurchase();
  // A day boundary since the last reset: the count starts again from 0.
  void ReflashTimeData();

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("purchaseTime", purchaseTime);
    f("userPurchaseCount", userPurchaseCount);
  }
};

// The piggy bank: arena wins fill it with gold up to a capacity that grows
// with each purchase; it is sold while it holds gold.
struct ShopPigBankData : ShopData {
  int gold = 0;
  int purchageCount = 0;

  bool CanPurchase() override { return gold > 0; }
  int GetMaxGold() const;
  void AddGold(int amount);
  bool IsMaxGold() const { return gold >= GetMaxGold(); }
  void OnPurchase();

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("gold", gold);
    f("purchageCount", purchageCount);
  }
};

// Packages: a purchase count, an arena condition and an optional sale window
// of whole days that opens at the first check after the other conditions hold.
struct ShopPackageData : ShopData {
  SerializeDateTime startTime;
  int userPurchaseCount = 0;

  bool CanPurchase() override;
  // The row's purchase count (0 or less: unlimited) is not reached yet.
  bool CanPurchaseCount() const;
  bool CanPurchaseArena() const;
  // The row has a sale window.
  virtual bool IsPurchaseTime() const;
  // Until the midnight that ends the window (negative once it has passed).
  virtual TimeSpan GetRemainTime() const;
  bool CanPurchaseTime() const;
  void OnAppear();
  virtual void OnPurchase();

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("startTime", startTime);
    f("userPurchaseCount", userPurchaseCount);
  }
};

struct ShopBattlePassPackageData : ShopPackageData {};
struct ShopPvPBattlePassPackageData : ShopPackageData {};
struct ShopArenaPackageData : ShopPackageData {};
struct ShopNoAdsPackageData : ShopPackageData {};
struct ShopPeriodPackageData : ShopPackageData {};

struct ShopGrowthBoosterPackageData : ShopPackageData {
  // The package's gift gives that reward type.
  bool IsRewardType(eRewardType type) const;
};

// A personal offer: sold every day after a cool-down of whole days since the
// last purchase, while a condition on the player's state holds.
struct ShopPersonalPackageData : ShopPackageData {
  SerializeDateTime purchaseCoolTime;

  bool IsPurchaseTime() const override { return true; }
  // Until the next midnight.
  TimeSpan GetRemainTime() const override;
  void OnPurchase() override;
  bool CanPurchase() override;
  // The row's condition on the player's state, bounds inclusive.
  bool CheckPurchaseAll() const;
  bool CheckGoldPossess() const;
  bool CheckGemPossess() const;
  bool CheckCardPossess() const;
  bool CheckRunePossess() const;
  bool CheckMastery() const;
  bool CheckGoodsConsumeRate() const;
  bool CheckCashConsume() const;

  template <class F>
  void Fields(F& f) {
    ShopPackageData::Fields(f);
    f("purchaseCoolTime", purchaseCoolTime);
  }
};

}  // namespace qm
