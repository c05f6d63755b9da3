// The trophy shop: its level caps buff levels, and it trades part of the
// player's trophies for buff coins once the trophies are back above the
// count of the last trade.
#pragma once

#include "data/building_data.h"

namespace qm {

struct BuildingTrophyShopData : BuildingData {
  static constexpr const char* kKey = "Tavrendel_50001";

  // The buff coins one trade pays at a trade index.
  struct TradeData {
    int rewardBuffCoin = 0;
    explicit TradeData(int unit);
  };

  int lastTrophy = 0;      // trophies held when the last trade was made
  int accuTradeCount = 0;  // trades made

  using BuildingData::BuildingData;

  eNoticeIconType NoticeIconType() const override { return eNoticeIconType::TrophyShop; }

  int GetBuffUpgradeMaxLevel() const;
  int GetNextBuffUpgradeMaxLevel() const;
  // Trophies needed for the next trade.
  int GetStandardTrophy() const;
  bool IsTrade() const;
  // Trophies a trade takes now.
  int GetTradeTrophy() const;
  // How many trade steps the trophies stand above the base; 0 when the tuned
  // step is 0 or less (no step would ever be reached).
  int GetTradeIndex() const;
  // Buff coins a trade pays now (the trade booster multiplies them).
  int GetTradeData() const;
  void SetStandardTrophy(int trophy) { lastTrophy = trophy; }
  void OnTrade();

  template <class F>
  void Fields(F& f) {
    BuildingData::Fields(f);
    f("lastTrophy", lastTrophy);
    f("accuTradeCount", accuTradeCount);
  }
};

}  // namespace qm
