/*
 * Decides whether each kind of offer can be bought now and records purchases. The Shop row is
 * looked up by Key at each check, so an entry itself holds just counters, times and drawn goods,
 * while the player's side comes live from Data::Game. A package tests count, arena and then time;
 * a personal offer adds its cool-down and its condition on top. The OnPurchase methods check
 * nothing themselves, so a caller has to ask CanPurchase first.
 */
#include "data/shop_data.h"

#include <algorithm>
#include <cmath>

#include "data/data.h"
#include "data/saturate.h"
#include "foundation/collection_extensions.h"
#include "foundation/game_clock.h"
#include "foundation/util_level.h"

namespace qm {

namespace {

GameData& Game() { return Data::Game(); }
const UserData& User() { return Data::Game().User(); }

DateTime Now() { return UtilTime::Now(); }

// Day boundaries of the game clock between a moment and now.
int PassDay(DateTime since) { return int(Now().Ticks / kTicksPerDay - since.Ticks / kTicksPerDay); }

// Both bounds count as inside.
bool Between(float value, float low, float high) { return low <= value && value <= high; }

// The free slot's amount range by the rolled type; null for other types.
const char* FreeAmountRangeKey(eRewardType type) {
  // A type without a range here leaves the free slot's amount at 1.
  switch (type) {
    case eRewardType::GoldRate: return "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_1";
    case eRewardType::Gem: return "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_2";
    case eRewardType::GoldBox: return "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_3";
    case eRewardType::UniqueCardBundle: return "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_4";
    default: return nullptr;
  }
}

}  // namespace

// Plain goods.

const TableShopData* ShopData::TableShopData() const { return TableData::GetTableShopData(Key); }

bool ShopData::CanPurchase() { return TableShopData() != nullptr; }

// Held at the top of the range: a count that wrapped to a negative number would make
// IsFirstPurchase true again.
void ShopGemData::OnPurchase() { purchaseCount = SaturateAdd(purchaseCount, 1); }

bool ShopScrollData::CanPurchase() {
  const BuildingSkinData* workshop = Game().BuildingSkinData();
  return TableShopData() && workshop && workshop->isExist;
}

bool ShopBoxData::CanPurchase() { return TableShopData() && !isPurchase; }

// Daily slots.

ShopDailyData::ShopDailyData(std::string key) {
  // Key has to be set first, as Initialize finds its row through it.
  Key = std::move(key);
  Initialize();
}

// Picks a gift key, rolls its entry and the amount, then turns a bundle into one concrete card.
// Without a Shop row or gift row it returns early and leaves rewardData as it was.
void ShopDailyData::Initialize() {
  // The qm:: is needed because inside the class the plain name means the method.
  const qm::TableShopData* row = TableShopData();
  if (!row) return;
  const std::vector<std::string> noKeys;
  const std::vector<std::string>& giftKeys = row->gift_key_list ? *row->gift_key_list : noKeys;
  std::string giftKey = row->gift_key;
  // While this content is locked the slot uses the row's single gift_key; once it is open, a
  // random key from the list takes its place.
  if (!Game().IsLockContents(eLockContentsType::TavredelTab)) giftKey = ListExtensions::Random(RandomStream::Game, giftKeys);
  const TableGiftData* gift = TableData::GetTableGiftData(giftKey);
  if (!gift) return;
  // Picks the entry that reward_type() and reward_key() then answer for, so it must come before
  // both reads.
  gift->Reflash();
  const eRewardType type = gift->reward_type();
  const std::string itemKey(gift->reward_key());

  float amount = 1;
  if (row->number == 1) {
    const char* rangeKey = FreeAmountRangeKey(type);
    const std::vector<float>* range = rangeKey ? TableData::GetDefineValueList(rangeKey) : nullptr;
    // The roll is cut to a whole number, so 3.7 gives 3. A range with fewer than two values is
    // ignored and the amount stays 1.
    if (range && range->size() >= 2) amount = float(TruncToInt(Util::Rng(RandomStream::Game).Range((*range)[0], (*range)[1])));
  } else {
    amount = row->amount();
  }
  rewardData = RewardData(type, amount, itemKey, eRewardCondition::Arena);

  if (rewardData.IsBundle()) {
    // Two slots never offer the same card.
    const auto& slots = User().shopMenuDailyData.shopDataList;
    const ShopDailyData* self = this;
    // The draw runs on a copy, so neither the filter nor the drawn contents stay in the slot's own
    // reward.
    RewardData bundle = rewardData;
    bundle.onMatchFunc = [&slots, self](const std::string& cardKey) {
      for (const auto& slot : slots) {
        // This slot is passed over, so its old card does not block a new draw; null entries are
        // skipped too.
        if (slot && slot.get() != self && slot->rewardData.key == cardKey) return false;
      }
      return true;
    };
    const std::vector<RewardData>* contents = bundle.GetRewardList();
    if (contents && !contents->empty()) {
      RewardData first = contents->front();
      // The one card takes the whole bundle amount instead of its share: if 12 copies were split
      // over 3 cards, the first would now give all 12. Halves go to the even number, so 2.5
      // becomes 2. When nothing was drawn, the slot keeps the bundle itself.
      first.amount = Util::RoundHalfEven(amount);
      // The filter holds a reference to the slot list and a pointer to this slot, so it must not
      // live on in the kept reward.
      first.onMatchFunc = nullptr;
      rewardData = std::move(first);
    }
  }
}

bool ShopDailyData::CanPurchase() { return TableShopData() && !rewardData.isRewarded; }

eNoticeMarkType ShopDailyData::GetNoticeMarkType() {
  const qm::TableShopData* row = TableShopData();
  return row && row->number == 1 && CanPurchase() ? eNoticeMarkType::Notice : eNoticeMarkType::None;
}

// PvP tickets.

bool ShopPvPTicketData::CanPurchaseCount() const {
  const qm::TableShopData* row = TableShopData();
  if (!row) return false;
  // A limit of 0 or less means no limit; with a limit of 3, the counts 0, 1 and 2 still pass.
  return row->purchase_count <= 0 || userPurchaseCount < row->purchase_count;
}

void ShopPvPTicketData::OnPurchase() { userPurchaseCount = SaturateAdd(userPurchaseCount, 1); }

void ShopPvPTicketData::ReflashTimeData() {
  // Day numbers are compared, not hours: from 23:59 to 00:01 is already one day. A clock set back
  // gives 0 or less and resets nothing. CanPurchaseCount does not call this, so a used-up limit
  // lifts only once this has run.
  if (PassDay(purchaseTime) <= 0) return;
  purchaseTime = Now();
  userPurchaseCount = 0;
}

// Piggy bank.

int ShopPigBankData::GetMaxGold() const {
  const int base = TruncToInt(TableData::GetDefineValue("DefineValue_BM_PIGBANK_MAX_GOLD"));
  const int limit = TruncToInt(TableData::GetDefineValue("DefineValue_BM_PIGBANK_MAX_PURCHASE_COUNT"));
  const int step = TruncToInt(TableData::GetDefineValue("DefineValue_BM_PIGBANK_MAX_GOLD_INCRASE"));
  // Purchases beyond the limit add no capacity: with base 1000, step 500 and limit 3 it is 2500
  // after 3 purchases and after 10. The sum is made in 64 bits so that it cannot overflow before
  // it is clamped.
  const int64_t max = int64_t(base) + int64_t(std::min(purchageCount, limit)) * step;
  return ClampToInt(max);
}

// The sum is saturated before the cap is applied. Gold above the present capacity is cut down to
// it.
void ShopPigBankData::AddGold(int amount) { gold = std::min(SaturateAdd(gold, amount), GetMaxGold()); }

void ShopPigBankData::OnPurchase() {
  purchageCount = SaturateAdd(purchageCount, 1);
  // An empty bank also stops being for sale until gold comes in again.
  gold = 0;
}

// Packages.

bool ShopPackageData::CanPurchaseCount() const {
  const qm::TableShopData* row = TableShopData();
  // Without its row the limit is unknown; such an entry is never sold.
  if (!row) return true;
  return row->purchase_count <= 0 || userPurchaseCount < row->purchase_count;
}

bool ShopPackageData::CanPurchaseArena() const {
  const qm::TableShopData* row = TableShopData();
  if (!row) return false;
  return row->arena_condition <= 0 || User().bestArena >= row->arena_condition;
}

bool ShopPackageData::IsPurchaseTime() const {
  const qm::TableShopData* row = TableShopData();
  return row && row->purchase_time_day > 0;
}

TimeSpan ShopPackageData::GetRemainTime() const {
  const qm::TableShopData* row = TableShopData();
  const int days = row ? row->purchase_time_day : 0;
  const DateTime start = startTime;
  // The opening day counts as a whole day: a window of 3 days opened on day 10 at 15:00 ends at
  // 00:00 on day 13.
  return (start.Date() + TimeSpan(int64_t(days) * kTicksPerDay)) - Now();
}

bool ShopPackageData::CanPurchaseTime() const { return !IsPurchaseTime() || GetRemainTime().Ticks >= 0; }

void ShopPackageData::OnAppear() {
  // Each call overwrites the start, so calling this on an open window begins it anew.
  if (IsPurchaseTime()) startTime = Now();
}

void ShopPackageData::OnPurchase() {
  userPurchaseCount = SaturateAdd(userPurchaseCount, 1);
  // A one-time product is remembered for good: counts of unsaved menus and
  // of the season packages start again, the ownership does not.
  const qm::TableShopData* row = TableShopData();
  const TableInAppData* product = row ? TableData::GetTableInAppData(row->inapp_key) : nullptr;
  if (!product || product->product_type != eProductType::NonConsumable) return;
  std::vector<std::string>& held = Game().User().purchasedProductList;
  // The key is listed once, even if the product is bought again or another row sells it.
  if (std::find(held.begin(), held.end(), row->inapp_key) == held.end()) held.push_back(row->inapp_key);
}

bool ShopPackageData::CanPurchase() {
  if (!TableShopData()) return false;
  if (!CanPurchaseCount()) return false;
  if (!CanPurchaseArena()) return false;
  // Opens the window only if it never opened: startTime is still 0 and the window counted from
  // there is long over. After an opened window ends, startTime is above 0, so it does not reopen.
  // The count and arena tests stand before this so that the days do not run while the player could
  // not buy.
  if (IsPurchaseTime() && startTime.Ticks <= 0 && GetRemainTime().Ticks <= 0) OnAppear();
  return CanPurchaseTime();
}

bool ShopGrowthBoosterPackageData::IsRewardType(eRewardType type) const {
  const qm::TableShopData* row = TableShopData();
  const TableGiftData* gift = row ? TableData::GetTableGiftData(row->gift_key) : nullptr;
  // Booster gifts hold one entry; the first one names the booster.
  return gift && !gift->reward_type_list.empty() && gift->reward_type_list.front() == type;
}

// Personal offers.

TimeSpan ShopPersonalPackageData::GetRemainTime() const {
  // Now is read once, so both parts of the difference belong to the same day. The result is above
  // 0 and at most one day, so the inherited time check passes and never opens a window.
  const DateTime now = Now();
  return (now.Date() + TimeSpan(kTicksPerDay)) - now;
}

void ShopPersonalPackageData::OnPurchase() {
  ShopPackageData::OnPurchase();
  purchaseCoolTime = Now();
}

bool ShopPersonalPackageData::CanPurchase() {
  if (!ShopPackageData::CanPurchase()) return false;
  // Not null here: the base check has already refused an entry without a row.
  const qm::TableShopData* row = TableShopData();
  // The cool-down days must be fully over: with 2 days, a purchase on day 10 blocks days 11 and 12
  // and the offer returns on day 13. With 0 days it returns the next day.
  if (PassDay(purchaseCoolTime) <= row->purchase_cooltime_day) return false;
  return CheckPurchaseAll();
}

bool ShopPersonalPackageData::CheckPurchaseAll() const {
  const qm::TableShopData* row = TableShopData();
  if (!row) return false;
  switch (row->condition_type) {
    case eShopConditionType::GoldPossess: return CheckGoldPossess();
    case eShopConditionType::GemPossess: return CheckGemPossess();
    case eShopConditionType::CardPossess: return CheckCardPossess();
    case eShopConditionType::RunePossess: return CheckRunePossess();
    case eShopConditionType::Mastery: return CheckMastery();
    case eShopConditionType::GoodsConsumeRate: return CheckGoodsConsumeRate();
    case eShopConditionType::CashConsume: return CheckCashConsume();
    // A row with another condition type has no condition to meet.
    default: return true;
  }
}

bool ShopPersonalPackageData::CheckGoldPossess() const {
  const qm::TableShopData* row = TableShopData();
  return row && Between(float(User().gold), row->condition_min, row->condition_max);
}

bool ShopPersonalPackageData::CheckGemPossess() const {
  const qm::TableShopData* row = TableShopData();
  return row && Between(float(User().gem), row->condition_min, row->condition_max);
}

bool ShopPersonalPackageData::CheckCardPossess() const {
  const qm::TableShopData* row = TableShopData();
  const CardData* card = row ? Game().GetCardData(row->condition_key) : nullptr;
  // Finding the entry is not enough; isExist must be set as well.
  return card && card->isExist;
}

bool ShopPersonalPackageData::CheckRunePossess() const {
  const qm::TableShopData* row = TableShopData();
  const ArtifactData* artifact = row ? Game().GetArtifactData(row->condition_key) : nullptr;
  return artifact && artifact->isExist;
}

bool ShopPersonalPackageData::CheckMastery() const {
  const qm::TableShopData* row = TableShopData();
  const UserData& user = User();
  // The bounds are compared with a fraction, not a percentage: 30 wins in 60 plays give 0.5.
  return row && Between(Util::DivideByZero(float(user.win), float(user.playCount)), row->condition_min,
                        row->condition_max);
}

bool ShopPersonalPackageData::CheckGoodsConsumeRate() const {
  const qm::TableShopData* row = TableShopData();
  const UserData& user = User();
  const float gold = Util::DivideByZero(float(user.consumeGold), float(user.gainGold));
  const float gem = Util::DivideByZero(float(user.consumeGem), float(user.gainGem));
  // Gold and gems weigh the same whatever their amounts: 800 of 1000 gold spent (0.8) and 20 of
  // 100 gems (0.2) give 0.5.
  return row && Between((gold + gem) / 2, row->condition_min, row->condition_max);
}

bool ShopPersonalPackageData::CheckCashConsume() const {
  const qm::TableShopData* row = TableShopData();
  return row && Between(User().consumeCash, row->condition_min, row->condition_max);
}

}  // namespace qm
