// GameData's shop: filling the menus at start, the owned boosters, the
// no-ads package and the premium passes, restored purchases and the dollar
// worth of the profile's totals.
#include <algorithm>

#include "data/data.h"
#include "data/saturate.h"

namespace qm {

namespace {

// Fills the shop menus from the shop table and answers what the profile owns in them. Start_Shop
// has to run before purchases are restored, since OnRestoreProduct looks for an existing entry in
// the menu of the row's type. A restore goes from store product id to shop key, then to the entry,
// and finally to the gifts, which are granted in batches that save. The totals at the end turn
// currency counts and cards into dollars.
template <class Entry, class Menu>
void Add(Menu& menu, const std::string& key) {
  // Hands over a factory instead of an object: the concrete entry type is chosen here, while the
  // menu does the building.
  menu.AddShopData(key, [] { return std::make_unique<Entry>(); });
}

// Grants a reward or, for a box or bundle, its contents, as one batch.
void GrantBatch(GameData& game, RewardData reward) {
  std::vector<RewardData> batch;
  if (std::vector<RewardData>* contents = reward.GetRewardList(); contents && !contents->empty()) {
    // Only the contents are granted, so the box or bundle gets no reward event of its own. An
    // empty one is passed on whole.
    batch = *contents;
  } else {
    batch.push_back(std::move(reward));
  }
  // The list form saves after granting, so each gift is stored before the next one starts.
  game.AddReward(batch);
}

constexpr float kUSDPerGold = 0.0006f;
constexpr float kUSDPerGem = 0.01f;

}  // namespace

// Some menus belong to the profile and others to GameData, so entries under user are part of the
// player's state. The table row's type alone decides which menu and entry class a key gets.
void GameData::Start_Shop() {
  UserData& user = *userData;
  for (const TableShopData& row : TableData::GetTableShopDictionary()) {
    const std::string& key = row.Key;
    switch (row.shop_type) {
      case eShopType::Gold: Add<ShopData>(ShopMenuGoldData, key); break;
      case eShopType::Gem: Add<ShopGemData>(user.shopMenuGemData, key); break;
      case eShopType::CardBox: Add<ShopBoxData>(ShopMenuCardBoxData, key); break;
      case eShopType::BattlePassPackage: Add<ShopBattlePassPackageData>(user.shopMenuBattlePassData, key); break;
      case eShopType::PvPBattlePassPackage:
        Add<ShopPvPBattlePassPackageData>(user.shopMenuPvPBattlePassData, key);
        break;
      case eShopType::ArenaPackage: Add<ShopArenaPackageData>(ShopMenuArenaPackageData, key); break;
      case eShopType::PersonalPackage:
        Add<ShopPersonalPackageData>(user.shopMenuPersonalPackageData, key);
        break;
      case eShopType::PeriodPackage: Add<ShopPeriodPackageData>(user.shopMenuPeriodPackageData, key); break;
      case eShopType::GrowthBoosterPackage:
        Add<ShopGrowthBoosterPackageData>(user.shopMenuGrowthBoosterPackageData, key);
        break;
      case eShopType::Scroll: Add<ShopScrollData>(ShopMenuScrollData, key); break;
      case eShopType::PvPTicket: Add<ShopPvPTicketData>(user.shopMenuPvPTicketData, key); break;
      case eShopType::NoAdsPackage: Add<ShopNoAdsPackageData>(user.shopMenuNoAdsPackageData, key); break;
      case eShopType::PigBank: Add<ShopPigBankData>(user.shopMenuPigBankData, key); break;
      default: break;  // the daily shop fills its own slots
    }
  }
}

// Answers only for the boosters and the no-ads package; any other type is false, even when the
// player holds such a reward.
bool GameData::HasReward(eRewardType type) const {
  if (RewardData::IsBoosterKind(type)) return userData->shopMenuGrowthBoosterPackageData.IsPurchased(type);
  if (type == eRewardType::NoAds) return userData->shopMenuNoAdsPackageData.IsPurchased();
  return false;
}

bool GameData::IsBattlePassPurchased() const { return userData->shopMenuBattlePassData.IsPurchased(); }

bool GameData::IsPvPBattlePassPurchased() const { return userData->shopMenuPvPBattlePassData.IsPurchased(); }

// Restored purchases.

std::string GameData::GetShopKeyWithInAppID(std::string_view inAppID) {
  // Rows sold for game currencies have no product; an empty id names none of them.
  if (inAppID.empty()) return {};
  // The first row in table order wins if several share a product id.
  for (const TableShopData& row : TableData::GetTableShopDictionary()) {
    if (row.inapp_key == inAppID) return row.Key;
  }
  return {};
}

void GameData::OnRestoreProduct(std::string_view inAppID) {
  const std::string shopKey = GetShopKeyWithInAppID(inAppID);
  const TableShopData* row = shopKey.empty() ? nullptr : TableData::GetTableShopData(shopKey);
  if (!row) return;
  UserData& user = *userData;
  ShopPackageData* entry = nullptr;
  switch (row->shop_type) {
    case eShopType::BattlePassPackage: entry = user.shopMenuBattlePassData.Find(shopKey); break;
    case eShopType::PvPBattlePassPackage: entry = user.shopMenuPvPBattlePassData.Find(shopKey); break;
    case eShopType::ArenaPackage: entry = ShopMenuArenaPackageData.Find(shopKey); break;
    case eShopType::PersonalPackage: entry = user.shopMenuPersonalPackageData.Find(shopKey); break;
    case eShopType::PeriodPackage: entry = user.shopMenuPeriodPackageData.Find(shopKey); break;
    case eShopType::GrowthBoosterPackage: entry = user.shopMenuGrowthBoosterPackageData.Find(shopKey); break;
    case eShopType::NoAdsPackage: entry = user.shopMenuNoAdsPackageData.Find(shopKey); break;
    default: break;
  }
  // Types not listed in the switch leave entry null and stop here, so currency, card box and
  // scroll rows are not restored. An entry whose purchase count is used up stops here too.
  if (!entry || !entry->CanPurchaseCount()) return;
  // A one-time product is granted once for good; a consumable once per store
  // transaction, which the store front checks before it asks for the restore.
  const TableInAppData* product = TableData::GetTableInAppData(inAppID);
  const std::vector<std::string>& held = user.purchasedProductList;
  // Only a non-consumable is checked against the held list. A consumable passes even if its id is
  // there, and so does an id with no product row.
  if (product && product->product_type == eProductType::NonConsumable &&
      std::find(held.begin(), held.end(), std::string(inAppID)) != held.end())
    return;
  // Runs before the gifts so that the saves made while granting them already include the purchase.
  entry->OnPurchase();  // remembers a one-time product

  const std::vector<std::string> none;
  const std::vector<std::string>& gifts = row->gift_key_list ? *row->gift_key_list : none;
  // Both lists are optional in the row; a null here means every gift gets amount 0.
  const std::vector<float>* amounts = row->amount_min_list ? &*row->amount_min_list : nullptr;
  for (size_t i = 0; i < gifts.size(); ++i) {
    // Amounts pair with gifts by position. With three gifts and amounts 100 and 2, the third gift
    // gets 0.
    const float amount = amounts && i < amounts->size() ? float(TruncToInt((*amounts)[i])) : 0.f;
    RewardData reward(gifts[i], amount, eRewardCondition::None);
    // A gift key without a row gives nothing rather than an empty grant.
    if (reward.rewardType == eRewardType::None) continue;
    // Each gift is its own batch, so one that is a box is opened without affecting the others.
    GrantBatch(*this, std::move(reward));
  }
}

// Spending totals.

float GameData::GetUSD(ePriceType type, int64_t count) {
  float rate = 0;
  switch (type) {
    case ePriceType::Gold: rate = kUSDPerGold; break;
    case ePriceType::Gem: rate = kUSDPerGem; break;
    case ePriceType::Cash: rate = 1; break;
    case ePriceType::Ads: rate = 0.02f; break;
    default: return 0;
  }
  // 5000 gold comes to 3 dollars, 250 gems to 2.5 and 50 ads to 1; cash is already in dollars.
  // Other price types return 0 above.
  return float(count) * rate;
}

float GameData::GetGainUSDSum() const {
  // Gains of 10000 gold and 300 gems give 6 + 3 = 9 dollars. GetConsumeUSDSum uses the same rates,
  // so the two sums can be compared.
  return float(userData->gainGold) * kUSDPerGold + float(userData->gainGem) * kUSDPerGem;
}

float GameData::GetConsumeUSDSum() const {
  return float(userData->consumeGold) * kUSDPerGold + float(userData->consumeGem) * kUSDPerGem;
}

float GameData::GetUSDCardSum() const { return GetUSDCardSum(eGradeType::None); }

// None sums every grade.
float GameData::GetUSDCardSum(eGradeType grade) const {
  float sum = 0;
  for (const auto& card : userData->cardDataList) {
    // Empty slots in the card list are skipped before the grade is read.
    if (!card || (grade != eGradeType::None && card->GradeType() != grade)) continue;
    sum += card->GetUSD();
  }
  return sum;
}

}  // namespace qm
