// Owned items whose level and ownership the live state keeps cached sums of
// (artifacts, skins, buffs): writes go through observed values, and a write
// that changes a value marks the kind's caches dirty. A building of the town
// caps each kind's levels (the artifact or skin workshop, the trophy shop).
#pragma once

#include <optional>

#include "data/base_card_data.h"
#include "data/variable.h"

namespace qm {

struct BuildingData;

struct ObservedCardData : BaseCardData {
  using BaseCardData::BaseCardData;

  int GetLevel() const { return level; }
  void SetLevel(int value) { LevelVariable().SetValue(value); }
  bool GetIsExist() const { return isExist; }
  void SetIsExist(bool value) { IsExistVariable().SetValue(value); }

  void SetExist() override { SetIsExist(true); }
  void AddLevel(int n) override;

  // The highest level the capping building allows now (0 without it).
  int GetBuildUpgradeMaxLevel() const { return GetLevelCap().maxLevel; }
  bool IsBuildUpgradeMaxLevel() const { return level >= GetBuildUpgradeMaxLevel(); }
  // The capping building's next level (0 at its last, or without it).
  int GetNextBuildLevel() const;

 protected:
  // Sets the dirty flags of the caches this kind feeds.
  virtual void MarkCachesDirty() = 0;
  // The building that caps this kind in the player's town, with the cap its
  // level allows; empty when the town has none.
  struct LevelCap {
    const BuildingData* building = nullptr;
    int maxLevel = 0;
  };
  virtual LevelCap GetLevelCap() const = 0;

 private:
  // Made on first use, seeded with the saved field, which each change writes back.
  Variable<int>& LevelVariable();
  Variable<bool>& IsExistVariable();

  std::optional<Variable<int>> _level;
  std::optional<Variable<bool>> _isExist;
};

}  // namespace qm
