// The shop's sections, one menu per eShopType: a list of entries (one per
// Shop row of that type) that knows which of them can be bought now, and
// the rotations some sections make by day (the six daily slots, the daily
// re-sort of personal offers, browsing the arena packages). The profile saves
// the menus whose entries carry counters or timers; GameData holds the
// others and Start_Shop fills them all at every start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/shop_data.h"
#include "foundation/date_time.h"

namespace qm {

// Any menu, so that screens can hold one.
struct IShopMenuData {
  virtual ~IShopMenuData() = default;
};

template <class T>
struct ShopMenuData : IShopMenuData {
  std::vector<std::unique_ptr<T>> shopDataList;

  // The first entry that can be bought now; null when none can.
  virtual T* GetPurchaseData() { return FirstPurchasable(); }
  // Some entry can be bought now.
  virtual bool CanPurchase() { return FirstPurchasable() != nullptr; }
  // Nothing can be bought now (an empty menu included).
  virtual bool IsPurchased() { return !CanPurchase(); }
  // Appends an entry made by `make` with that key unless the key is there
  // already (a saved entry keeps its counters) or `make` is empty.
  void AddShopData(const std::string& key, const std::function<std::unique_ptr<T>()>& make) {
    if (!make || Find(key)) return;
    std::unique_ptr<T> entry = make();
    if (!entry) return;
    entry->Key = key;
    shopDataList.push_back(std::move(entry));
  }
  T* Find(const std::string& key) const {
    for (const auto& entry : shopDataList) {
      if (entry && entry->Key == key) return entry.get();
    }
    return nullptr;
  }
  std::vector<std::unique_ptr<T>>& ReflashShopDataList() { return shopDataList; }
  T* FirstPurchasable() {
    for (auto& entry : shopDataList) {
      if (entry && entry->CanPurchase()) return entry.get();
    }
    return nullptr;
  }

  template <class F>
  void Fields(F& f) {
    f("shopDataList", shopDataList);
  }
};

struct ShopMenuGemData : ShopMenuData<ShopGemData> {};
struct ShopMenuBoxData : ShopMenuData<ShopBoxData> {};
// Packages of any kind; no section holds one, each package kind has its own menu.
struct ShopMenuPackageData : ShopMenuData<ShopPackageData> {};

// The arena and PvP pass packages: the premium pass is bought once a package
// reached its purchase count and none can be bought; a season start sells
// them again.
template <class T>
struct ShopMenuPassPackageData : ShopMenuData<T> {
  bool IsPurchased() override {
    bool reached = false;
    for (auto& entry : this->shopDataList) {
      if (entry && entry->TableShopData() && !entry->CanPurchaseCount()) reached = true;
    }
    return reached && !ShopMenuData<T>::CanPurchase();
  }
  T* GetPurchaseData() override {
    if (this->shopDataList.empty() || IsPurchased()) return nullptr;
    return this->shopDataList.front().get();
  }
  void StartSeason() {
    for (auto& entry : this->shopDataList) {
      if (entry) entry->userPurchaseCount = 0;
    }
  }
};
struct ShopMenuBattlePassPackageData : ShopMenuPassPackageData<ShopBattlePassPackageData> {};
struct ShopMenuPvPBattlePassPackageData : ShopMenuPassPackageData<ShopPvPBattlePassPackageData> {};

// The arena packages, offered one at a time with next and previous arrows.
struct ShopMenuArenaPackageData : ShopMenuData<ShopArenaPackageData> {
  int index = -1;  // the position browsed; not saved

  // Position i holds an entry that can be bought now.
  bool IsOffered(int position);
  // Keeps a browsed position that still offers an entry, else moves to the
  // first one that does (scanning from 0); unchanged when none does.
  int GetCurrentIndex();
  int Index() { return GetCurrentIndex(); }
  ShopArenaPackageData* GetPurchaseData() override;
  ShopArenaPackageData* GetNextPurchaseData();
  ShopArenaPackageData* GetPrevPurchaseData();
  bool IsNextPurchaseData();
  bool IsPrevPurchaseData();
  void SetNextIndex() { ++index; }
  void SetPrevIndex() { --index; }

 private:
  ShopArenaPackageData* OfferedAt(int position);
};

struct ShopMenuPeriodPackageData : ShopMenuData<ShopPeriodPackageData> {
  // When the first entry cannot be bought, the list is shuffled and sorted
  // (buyable first, then higher priority) and saved in that order; the first
  // entry is returned even when it still cannot be bought.
  ShopPeriodPackageData* GetPurchaseData() override;
};

// The no-ads package counts as owned once its purchase count is reached
// (not merely while it cannot be bought: an unmet condition or an empty
// menu gives nothing away).
struct ShopMenuNoAdsPackageData : ShopMenuData<ShopNoAdsPackageData> {
  bool IsPurchased() override;
};

struct ShopMenuPersonalPackageData : ShopMenuData<ShopPersonalPackageData> {
  SerializeDateTime shopPersonalTime;
  std::vector<ShopPersonalPackageData*> cachedList;  // not saved

  // At the first request after a day boundary the list is re-sorted.
  std::vector<std::unique_ptr<ShopPersonalPackageData>>& ReflashShopPersonalDataList();
  // Buyable first, then higher priority.
  void ReflashShopPersonalDataAll();
  // The buyable entries of that price type in list order (the same list
  // object on every call).
  const std::vector<ShopPersonalPackageData*>& GetPurchaseListWithPriceType(ePriceType type);

  template <class F>
  void Fields(F& f) {
    ShopMenuData::Fields(f);
    f("shopPersonalTime", shopPersonalTime);
  }
};

// The growth boosters; a booster counts as owned once the package that
// gives it reached its purchase count.
struct ShopMenuGrowthBoosterPackageData : ShopMenuData<ShopGrowthBoosterPackageData> {
  // Packages still for sale, the trophy-trade booster's not counted.
  int GetPurchaseCount();
  // The first package whose gift gives that booster; null when none.
  ShopGrowthBoosterPackageData* GetProduct(eRewardType type) const;
  bool IsPurchased(eRewardType type) const;
  using ShopMenuData::IsPurchased;
};

struct ShopMenuPvPTicketData : ShopMenuData<ShopPvPTicketData> {
  // The daily reset of every entry's purchase count, then the list.
  std::vector<std::unique_ptr<ShopPvPTicketData>>& ReflashShopDataList();
};

struct ShopMenuPigBankData : ShopMenuData<ShopPigBankData> {
  // The first entry; null for an empty menu.
  ShopPigBankData* GetShopData() const { return shopDataList.empty() ? nullptr : shopDataList.front().get(); }
};

// The daily shop: six slots numbered 1 to 6, slot n at position n - 1,
// refilled at the first request after each day boundary and by the manual
// refresh the shop offers once per refill.
struct ShopMenuDailyData : ShopMenuData<ShopDailyData> {
  static constexpr int kSlotCount = 6;

  SerializeDateTime shopDailyTime;
  int reflashCount = 0;

  std::vector<std::unique_ptr<ShopDailyData>>& ReflashShopDailyDataList();
  void ReflashShopDailyDataAll();
  // Fills slot `number` from the Daily rows of that number; a slot without
  // rows gets an empty entry so the other slots keep their places.
  void ReflashShopDailyData(int number);
  bool CanReflash() const { return reflashCount <= 0; }
  // Notice while the free slot can be taken (an empty list is filled first).
  eNoticeMarkType GetNoticeMarkType();

  template <class F>
  void Fields(F& f) {
    ShopMenuData::Fields(f);
    f("shopDailyTime", shopDailyTime);
    f("reflashCount", reflashCount);
  }
};

}  // namespace qm
