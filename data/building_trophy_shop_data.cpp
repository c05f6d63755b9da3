/*
 * Decides when trophies can be traded, how many go and how many buff coins come back.
 * GetTradeTrophy and GetTradeData both work from the trophies held at the call, so a trade must
 * read them before it changes the count. SetStandardTrophy and OnTrade then record the trade
 * separately.
 */
#include "data/building_trophy_shop_data.h"

#include <algorithm>
#include <limits>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/util_level.h"

namespace qm {

BuildingTrophyShopData::TradeData::TradeData(int unit) {
  rewardBuffCoin = TruncToInt(Util::CalcValueToIncreaseToRate(
      unit, TableData::GetDefineValue("DefineValue_TROPHY_SHOP_REWARD_BUFF_COIN"),
      TableData::GetDefineValue("DefineValue_TROPHY_SHOP_REWARD_BUFF_COIN_INCREACE"),
      TableData::GetDefineValue("DefineValue_TROPHY_SHOP_REWARD_BUFF_COIN_INCREACE_RATE")));
}

int BuildingTrophyShopData::GetBuffUpgradeMaxLevel() const {
  const TableTavrendelLevelData* row = TableLevelData();
  return row ? int(GetValue(*row, eTavrendelValueType::BuffMaxLevel)) : 0;
}

int BuildingTrophyShopData::GetNextBuffUpgradeMaxLevel() const {
  const TableTavrendelLevelData* row = TableNextLevelData();
  return row ? int(GetValue(*row, eTavrendelValueType::BuffMaxLevel)) : 0;
}

int BuildingTrophyShopData::GetStandardTrophy() const {
  // The tuned value is a floor: with 1000 tuned, a last trade at 1500 asks for 1500, and no trade
  // yet asks for 1000.
  return std::max(lastTrophy, TableData::GetDefineInt("DefineValue_TROPHY_SHOP_TROPHY"));
}

bool BuildingTrophyShopData::IsTrade() const { return game_ && game_->User().trophy >= GetStandardTrophy(); }

int BuildingTrophyShopData::GetTradeTrophy() const {
  if (!game_) return 0;
  const float rate = TableData::GetDefineValue("DefineValue_TROPHY_SHOP_TRADE_TROPHY_RATE");
  // Halves go to the even number: a rate of 0.5 on 25 trophies takes 12, on 27 it takes 14.
  return TruncToInt(Util::RoundHalfEven(rate * float(game_->User().trophy)));
}

int BuildingTrophyShopData::GetTradeIndex() const {
  const int base = TableData::GetDefineInt("DefineValue_TROPHY_SHOP_TROPHY");
  const int step = TableData::GetDefineInt("DefineValue_TROPHY_SHOP_TROPHY_INCREACE");
  const int trophies = game_ ? game_->User().trophy : 0;
  auto threshold = [&](int k) { return TruncToInt(Util::CalcValueToIncrease(k + 1, float(base), float(step))); };
  // The result is the first k whose threshold is not below the trophies, so exactly meeting
  // threshold 0 still gives 0.
  if (threshold(0) >= trophies) return 0;
  // This must precede the estimate, which divides by step.
  if (step <= 0) return 0;
  // Thresholds grow with k, so the search may start just below the estimate.
  int k = std::max(0, int((int64_t(trophies) - base) / step) - 2);
  // With base 1000, step 100 and 2000 trophies the search starts at 8. If that start already
  // reaches the trophies, an earlier k may too, so it begins again at 0.
  if (threshold(k) >= trophies) k = 0;
  while (threshold(k) < trophies && k < std::numeric_limits<int>::max()) ++k;
  return k;
}

int BuildingTrophyShopData::GetTradeData() const {
  int coins = TradeData(GetTradeIndex()).rewardBuffCoin;
  if (game_ && game_->HasReward(eRewardType::TrophyTradeBooster)) {
    // The boost applies to coins already truncated, then truncates again: 15 at a rate of 1.5 pays
    // 22.
    coins = TruncToInt(double(float(coins) * TableData::GetDefineValue("DefineValue_GROWTH_TROPHY_TRADE_BOOSTER_RATE")));
  }
  return coins;
}

void BuildingTrophyShopData::OnTrade() { accuTradeCount = SaturateAdd(accuTradeCount, 1); }

}  // namespace qm
