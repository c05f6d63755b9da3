// Every collectible the player owns and levels (cards, artifacts, skins,
// buffs, town buildings) derives from BaseCardData: key, level, copies held,
// owned flag and notice mark, saved in the profile. Each kind answers its
// level range and level prices from its tables. The live state GameData
// creates the records at start and reaches them by key.
#pragma once

#include <memory>

#include "data/i_game_data.h"
#include "data/profile_enums.h"

namespace qm {

class GameData;

// The costs and reward of reaching one level of an owned item.
struct IBaseCardLevelData {
  virtual ~IBaseCardLevelData() = default;
  virtual int CostCard() const = 0;        // card copies
  virtual int CostGoods() const = 0;       // gold
  virtual float Reward() const = 0;
  virtual float CostUpgradeTime() const = 0;  // seconds
};

struct CardLevelData : IBaseCardLevelData {
  int costCard = 0;
  int costGold = 0;
  int rewardExp = 0;

  CardLevelData(int costCard, int costGold, int rewardExp) : costCard(costCard), costGold(costGold), rewardExp(rewardExp) {}
  int CostCard() const override { return costCard; }
  int CostGoods() const override { return costGold; }
  float Reward() const override { return float(rewardExp); }  // user experience
  float CostUpgradeTime() const override { return 0; }
};

struct ArtifactLevelData : IBaseCardLevelData {
  int costGold = 0;
  float rewardAtkRate = 0;
  int costGem = 0;
  float upgradeTime = 0;

  // The time comes before the gems here, unlike the field order.
  ArtifactLevelData(int costGold, float rewardAtkRate, float upgradeTime, int costGem)
      : costGold(costGold), rewardAtkRate(rewardAtkRate), costGem(costGem), upgradeTime(upgradeTime) {}
  int CostCard() const override { return 0; }
  int CostGoods() const override { return costGold; }
  float Reward() const override { return rewardAtkRate; }
  float CostUpgradeTime() const override { return upgradeTime; }
  int CostGem() const { return costGem; }
};

struct SkinLevelData : IBaseCardLevelData {
  int costGold = 0;
  float rewardHPRate = 0;
  int costScroll = 0;

  SkinLevelData(int costGold, float rewardHPRate, int costScroll)
      : costGold(costGold), rewardHPRate(rewardHPRate), costScroll(costScroll) {}
  int CostCard() const override { return 0; }
  int CostGoods() const override { return costGold; }
  float Reward() const override { return rewardHPRate; }
  float CostUpgradeTime() const override { return 0; }
  int CostScroll() const { return costScroll; }
};

struct BuffLevelData : IBaseCardLevelData {
  int costBuffCoin = 0;

  explicit BuffLevelData(int costBuffCoin) : costBuffCoin(costBuffCoin) {}
  int CostCard() const override { return 0; }
  int CostGoods() const override { return 0; }
  float Reward() const override { return 0; }
  float CostUpgradeTime() const override { return 0; }
  int CostBuffCoin() const { return costBuffCoin; }
};

struct BaseCardData : IGameData {
  int level = 1;
  int cardCount = 0;      // copies held toward the next upgrade (cards)
  int accuCardCount = 0;  // copies ever received (cards)
  bool isExist = false;   // owned; for a building: built
  eNoticeMarkType markType = eNoticeMarkType::None;

  // A record read from a profile: its members follow.
  BaseCardData() = default;
  explicit BaseCardData(std::string key) : IGameData(std::move(key)) {}
  BaseCardData(const BaseCardData&) = delete;
  BaseCardData& operator=(const BaseCardData&) = delete;

  virtual int GetMaxLevel() const = 0;
  virtual int GetGradeLevel() const = 0;  // the start level
  // Null when that level has no row.
  virtual std::unique_ptr<IBaseCardLevelData> GetLevelData(int level) const = 0;
  virtual bool IsEquip() const = 0;
  virtual void SetExist() = 0;
  // level = min(level + n, GetMaxLevel()).
  virtual void AddLevel(int n) = 0;

  bool IsMaxLevel() const { return level >= GetMaxLevel(); }
  bool IsMaxLevel(int atLevel) const { return atLevel >= GetMaxLevel(); }
  std::unique_ptr<IBaseCardLevelData> GetLevelData() const { return GetLevelData(level); }
  // The price of the next level-up; null at the last row.
  std::unique_ptr<IBaseCardLevelData> GetNextLevelData() const { return GetLevelData(level + 1); }
  bool IsExist() const { return isExist; }
  // False once the item's row has left the table: such a record keeps its
  // saved progress but is skipped by level counts.
  virtual bool HasTableRow() const { return true; }

  // The live state this record belongs to; set when the live state indexes it.
  void Bind(GameData& game) { game_ = &game; }
  GameData* game() const { return game_; }

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("level", level);
    f("cardCount", cardCount);
    f("accuCardCount", accuCardCount);
    f("isExist", isExist);
    f("markType", markType);
  }

 protected:
  GameData* game_ = nullptr;
};

}  // namespace qm
