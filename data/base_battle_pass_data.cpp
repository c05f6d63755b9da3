// The season passes' tier reading and claiming, and the rewards of a tier
// (the PvP pass's limited premium skin included).
#include <algorithm>

#include "data/battle_pass_data.h"
#include "data/data.h"

namespace qm {

namespace {

// This name serves twice: it finds the list of skin keys, and a row carries it as its premium gift
// key to mark the limited skin.
constexpr const char* kLimitedSkinKeys = "DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS";
constexpr const char* kLimitedSkinGiftKeys = "DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_GIFT_KEYS";

// Both pass tables use the same column names, so one template reads either. A null row gives empty
// keys and zero amounts.
template <class Row>
BattlePassRewardInfo InfoOf(const Row* row) {
  BattlePassRewardInfo info;
  if (!row) return info;
  info.freeGiftKey = row->free_gift_key;
  info.freeAmount = float(row->free_amount);
  info.premiumGiftKey = row->premium_gift_key;
  info.premiumAmount = float(row->premium_amount);
  return info;
}

}  // namespace

int BaseBattlePassData::ViewStar() const {
  // 25 stars in tier 3 show as 5. When MaxTier holds the tier back the surplus stays in view: 45
  // stars at a MaxTier of 3 show as 25.
  const int below = (Tier() - 1) * 10;
  return Star() < below ? Star() % 10 : Star() - below;
}

int BaseBattlePassData::GetRewardTireMinIndex() const {
  // With free at 5 and premium at 2 this gives 2 once premium is bought, and 5 before.
  return IsPremiumIsPurchased() ? std::min(rewardFreeTier, rewardPrimiumTier) : rewardFreeTier;
}

bool BaseBattlePassData::IsCurrentReward(int tier) const {
  const int lagging = GetRewardTireMinIndex();
  if (lagging == rewardFreeTier) return tier == rewardFreeTier + 1;
  if (lagging == rewardPrimiumTier && IsPremiumIsPurchased()) return tier == rewardPrimiumTier + 1;
  return false;
}

bool BaseBattlePassData::IsReward() const {
  // Tier is at least 1 even for an empty table, so the row count keeps a pass without rows from
  // reporting a reward.
  const int reached = std::min(Tier(), GetBattlePassCount());
  if (rewardFreeTier < reached) return true;
  return IsPremiumIsPurchased() && rewardPrimiumTier < reached;
}

BattlePassRewardInfo BattlePassData::GetBattlePassRewardInfo(int num) {
  return InfoOf(TableData::GetTableBattlePassDataWithNumber(num));
}

BattlePassRewardInfo PvPBattlePassData::GetBattlePassRewardInfo(int num) {
  return ConvertSkinLimited(num, InfoOf(TableData::GetTablePvPBattlePassDataWithNumber(num)));
}

int PvPBattlePassData::LimitedSkinIndex() {
  if (skinLimitedIndex < 0) skinLimitedIndex = 0;
  return skinLimitedIndex;
}

std::string PvPBattlePassData::GetSkinLimitedKey() {
  return TableData::GetDefineNameList(kLimitedSkinKeys, LimitedSkinIndex());
}

BattlePassRewardInfo PvPBattlePassData::ConvertSkinLimited(int num, BattlePassRewardInfo info) {
  if (info.premiumGiftKey != kLimitedSkinKeys) return info;
  // The gift list is read at the same index as the skin list, so both must keep the same order.
  info.premiumGiftKey = TableData::GetDefineNameList(kLimitedSkinGiftKeys, LimitedSkinIndex());
  const SkinData* skin = game_ ? game_->GetSkinData(GetSkinLimitedKey()) : nullptr;
  if (skin && skin->isExist) {
    // An owned skin is paid as skin scrolls of the row's amount.
    info.premiumGiftKey = "Gift_SkinScroll";
  } else {
    // The row's amount counts scrolls, so a skin not yet owned is granted once instead.
    info.premiumAmount = 1;
  }
  return info;
}

}  // namespace qm
