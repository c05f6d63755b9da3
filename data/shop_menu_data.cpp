/*
 * Works out what each shop section offers at the moment of asking. Entries stay owned by
 * shopDataList, and callers get raw pointers or a reference to that list, so reordering moves the
 * owners but leaves the entries where they are. Sections with a rotation compare a stored time
 * with today, then re-sort or refill before handing the list out. The arena, period and daily
 * menus can change their own state inside a plain query, so calling one is not free of side
 * effects.
 */
#include "data/shop_menu_data.h"

#include <algorithm>
#include <numeric>

#include "data/data.h"
#include "foundation/collection_extensions.h"
#include "foundation/game_clock.h"

namespace qm {

namespace {

DateTime Now() { return UtilTime::Now(); }

// Counts calendar day boundaries, not spans of 24 hours: 23:59 to 00:01 gives 1, while 00:01 to
// 23:59 of the same day gives 0. A clock set back gives 0 or less, which callers testing for > 0
// ignore.
int PassDay(DateTime since) { return int(Now().Ticks / kTicksPerDay - since.Ticks / kTicksPerDay); }

int PriorityOf(const ShopData& entry) {
  const TableShopData* row = entry.TableShopData();
  return row ? row->priority : 0;
}

// Buyable first, then higher priority first; each entry is asked once, so
// the order holds even though asking may open a sale window. Ties keep the
// order the list had.
template <class T>
void SortBuyableByPriority(std::vector<std::unique_ptr<T>>& list) {
  std::vector<bool> buyable(list.size());
  std::vector<int> priority(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    buyable[i] = list[i] && list[i]->CanPurchase();
    priority[i] = list[i] ? PriorityOf(*list[i]) : 0;
  }
  std::vector<size_t> order(list.size());
  std::iota(order.begin(), order.end(), size_t(0));
  // Sorts positions, not entries, against the answers stored above. Entries A (not buyable, 9), B
  // (buyable, 1) and C (buyable, 5) give the order 2, 1, 0, so C, B, A.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    // The cast turns the vector<bool> proxy into a plain bool; without it the two returns deduce
    // different types and the lambda does not compile.
    if (buyable[a] != buyable[b]) return bool(buyable[a]);
    return priority[a] > priority[b];
  });
  std::vector<std::unique_ptr<T>> sorted;
  sorted.reserve(list.size());
  for (size_t i : order) sorted.push_back(std::move(list[i]));
  list = std::move(sorted);
}

}  // namespace

// Arena packages.

ShopArenaPackageData* ShopMenuArenaPackageData::OfferedAt(int position) {
  // The negative test must precede the cast, since -1 as size_t would be huge. Browsing back from
  // position 0 relies on this.
  if (position < 0 || size_t(position) >= shopDataList.size()) return nullptr;
  ShopArenaPackageData* entry = shopDataList[size_t(position)].get();
  return entry && entry->CanPurchase() ? entry : nullptr;
}

bool ShopMenuArenaPackageData::IsOffered(int position) { return OfferedAt(position) != nullptr; }

// Can move index: at -1 with only position 2 buyable it stores and returns 2. Once the browsed
// entry is sold out, browsing restarts from the first offered position.
int ShopMenuArenaPackageData::GetCurrentIndex() {
  if (index >= 0 && IsOffered(index)) return index;
  for (int i = 0; size_t(i) < shopDataList.size(); ++i) {
    if (IsOffered(i)) {
      index = i;
      break;
    }
  }
  return index;
}

ShopArenaPackageData* ShopMenuArenaPackageData::GetPurchaseData() { return OfferedAt(GetCurrentIndex()); }
ShopArenaPackageData* ShopMenuArenaPackageData::GetNextPurchaseData() { return OfferedAt(GetCurrentIndex() + 1); }
ShopArenaPackageData* ShopMenuArenaPackageData::GetPrevPurchaseData() { return OfferedAt(GetCurrentIndex() - 1); }
bool ShopMenuArenaPackageData::IsNextPurchaseData() { return GetNextPurchaseData() != nullptr; }
bool ShopMenuArenaPackageData::IsPrevPurchaseData() { return GetPrevPurchaseData() != nullptr; }

// Period packages.

ShopPeriodPackageData* ShopMenuPeriodPackageData::GetPurchaseData() {
  if (shopDataList.empty()) return nullptr;
  if (!shopDataList.front() || !shopDataList.front()->CanPurchase()) {
    // The sort is stable, so shuffling first is what randomizes entries of equal rank. Later calls
    // keep the resulting front until it can no longer be bought.
    ListExtensions::Shuffle(RandomStream::Game, shopDataList);
    SortBuyableByPriority(shopDataList);
  }
  return shopDataList.front().get();
}

// No-ads package.

bool ShopMenuNoAdsPackageData::IsPurchased() {
  for (auto& entry : shopDataList) {
    if (entry && entry->TableShopData() && !entry->CanPurchaseCount()) return true;
  }
  return false;
}

// Personal offers.

std::vector<std::unique_ptr<ShopPersonalPackageData>>& ShopMenuPersonalPackageData::ReflashShopPersonalDataList() {
  if (PassDay(shopPersonalTime) > 0) {
    shopPersonalTime = Now();
    ReflashShopPersonalDataAll();
  }
  return shopDataList;
}

void ShopMenuPersonalPackageData::ReflashShopPersonalDataAll() { SortBuyableByPriority(shopDataList); }

const std::vector<ShopPersonalPackageData*>& ShopMenuPersonalPackageData::GetPurchaseListWithPriceType(
    ePriceType type) {
  cachedList.clear();
  for (auto& entry : shopDataList) {
    if (!entry) continue;
    const TableShopData* row = entry->TableShopData();
    // Price type is tested first, so entries of another type are not asked CanPurchase, which may
    // open a sale window.
    if (row && row->price_type == type && entry->CanPurchase()) cachedList.push_back(entry.get());
  }
  return cachedList;
}

// Growth boosters.

int ShopMenuGrowthBoosterPackageData::GetPurchaseCount() {
  int count = 0;
  for (auto& entry : shopDataList) {
    if (!entry || entry->IsRewardType(eRewardType::TrophyTradeBooster)) continue;
    if (entry->CanPurchase()) ++count;
  }
  return count;
}

ShopGrowthBoosterPackageData* ShopMenuGrowthBoosterPackageData::GetProduct(eRewardType type) const {
  for (const auto& entry : shopDataList) {
    if (entry && entry->IsRewardType(type)) return entry.get();
  }
  return nullptr;
}

bool ShopMenuGrowthBoosterPackageData::IsPurchased(eRewardType type) const {
  const ShopGrowthBoosterPackageData* product = GetProduct(type);
  // Asks only about the count, so a booster blocked by some other condition is not taken for
  // owned.
  return product && !product->CanPurchaseCount();
}

// PvP tickets.

std::vector<std::unique_ptr<ShopPvPTicketData>>& ShopMenuPvPTicketData::ReflashShopDataList() {
  for (auto& entry : shopDataList) {
    if (entry) entry->ReflashTimeData();
  }
  return shopDataList;
}

// Daily shop.

std::vector<std::unique_ptr<ShopDailyData>>& ShopMenuDailyData::ReflashShopDailyDataList() {
  if (shopDataList.empty()) {
    ReflashShopDailyDataAll();
    return shopDataList;
  }
  if (PassDay(shopDailyTime) > 0) {
    shopDailyTime = Now();
    ReflashShopDailyDataAll();
    // Must follow the refill, which adds 1 itself; reset before it, the count would stay at 1 and
    // CanReflash would refuse the manual refresh.
    reflashCount = 0;
  }
  return shopDataList;
}

void ShopMenuDailyData::ReflashShopDailyDataAll() {
  shopDataList.clear();
  // Ascending order matters: each slot goes in at position number - 1, capped at the current size,
  // so slot 3 needs slots 1 and 2 in place.
  for (int number = 1; number <= kSlotCount; ++number) ReflashShopDailyData(number);
  reflashCount += 1;
}

void ShopMenuDailyData::ReflashShopDailyData(int number) {
  std::vector<const TableShopData*> candidates;
  for (const TableShopData& row : TableData::GetTableShopDictionary()) {
    if (row.shop_type == eShopType::Daily && row.number == number) candidates.push_back(&row);
  }
  std::string key;
  if (!candidates.empty()) {
    const int bestArena = Data::Game().User().bestArena;
    // Starts from the last row in table order. With conditions 1, 2, 3, a best arena of 5 keeps
    // the row for 3, while 2 is below 3 and picks the row equal to 2.
    const TableShopData* chosen = candidates.back();
    if (bestArena < chosen->arena_condition) {
      auto match = std::find_if(candidates.begin(), candidates.end(),
                                [&](const TableShopData* row) { return row->arena_condition == bestArena; });
      if (match != candidates.end()) chosen = *match;
    }
    key = chosen->Key;
  }
  // Inserted before drawing, so the slot's bundle sees the slots made before it.
  const size_t at = std::min(size_t(std::max(number - 1, 0)), shopDataList.size());
  auto slot = std::make_unique<ShopDailyData>();
  // Keeps a way to reach the entry, as slot is empty once moved into the list.
  ShopDailyData* made = slot.get();
  shopDataList.insert(shopDataList.begin() + std::ptrdiff_t(at), std::move(slot));
  made->Key = key;
  made->Initialize();
}

eNoticeMarkType ShopMenuDailyData::GetNoticeMarkType() {
  if (shopDataList.empty()) ReflashShopDailyDataList();
  for (auto& slot : shopDataList) {
    if (slot && slot->GetNoticeMarkType() == eNoticeMarkType::Notice) return eNoticeMarkType::Notice;
  }
  return eNoticeMarkType::None;
}

}  // namespace qm
