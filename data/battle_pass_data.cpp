#include "data/battle_pass_data.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"

namespace qm {

void BaseBattlePassData::StartSeason() {
  rewardFreeTier = 0;
  rewardPrimiumTier = 0;
  SetStar(0);
}

int BaseBattlePassData::Tier() const { return std::min(Star() / 10 + 1, MaxTier()); }

int BaseBattlePassData::MaxTier() const {
  const int rows = GetBattlePassCount();
  int64_t tiers = rows;
  if (!IsPremiumIsPurchased()) {
    const int totalDays = TableData::GetDefineInt("DefineValue_SEASON_TOTAL_DAY");
    const int daysLeft = game_ ? game_->User().GetSeasonRemainTime().Days() : 0;
    tiers = 2 * (int64_t(totalDays) - daysLeft);
  }
  // Never past the last row, and at least the first tier: at the first
  // instant of a season no day has passed yet, and before the first season
  // more days are left than a season has.
  return int(std::max<int64_t>(1, std::min<int64_t>(tiers, rows)));
}

void BaseBattlePassData::AddStar(int n) {
  const int64_t cap = int64_t(MaxTier()) * 10 - 10;
  SetStar(ClampToInt(std::min(int64_t(Star()) + n, cap)));
}

int BattlePassData::GetBattlePassCount() const { return TableData::GetTableBattlePassCount(); }

bool BattlePassData::IsPremiumIsPurchased() const { return game_ && game_->IsBattlePassPurchased(); }

void BattlePassData::StartSeason() {
  BaseBattlePassData::StartSeason();
  if (game_ && game_->ArenaStar > 0) AddStar(game_->ArenaStar);
}

int PvPBattlePassData::GetBattlePassCount() const { return TableData::GetTablePvPBattlePassCount(); }

bool PvPBattlePassData::IsPremiumIsPurchased() const { return game_ && game_->IsPvPBattlePassPurchased(); }

void PvPBattlePassData::StartSeason() {
  BaseBattlePassData::StartSeason();
  if (skinLimitedIndex < 0) {
    skinLimitedIndex = 0;
    return;
  }
  const std::vector<std::string>* keys =
      TableData::GetDefineNameList("DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS");
  const int count = keys ? int(keys->size()) : 0;
  // An empty list keeps the first place rather than dividing by zero.
  skinLimitedIndex = count > 0 ? (skinLimitedIndex + 1) % count : 0;
}

}  // namespace qm
