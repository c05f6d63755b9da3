// Owned items whose level and ownership the live state keeps cached sums of
// (artifacts, skins, buffs): writes go through observed values, and a write
// that changes a value marks the kind's caches dirty.
#pragma once

#include <optional>

#include "data/base_card_data.h"
#include "data/variable.h"

namespace qm {

struct ObservedCardData : BaseCardData {
  using BaseCardData::BaseCardData;

  int GetLevel() const { return level; }
  void SetLevel(int value) { LevelVariable().SetValue(value); }
  bool GetIsExist() const { return isExist; }
  void SetIsExist(bool value) { IsExistVariable().SetValue(value); }

  void SetExist() override { SetIsExist(true); }
  void AddLevel(int n) override;

 protected:
  // Sets the dirty flags of the caches this kind feeds.
  virtual void MarkCachesDirty() = 0;

 private:
  // Made on first use, seeded with the saved field, which each change writes back.
  Variable<int>& LevelVariable();
  Variable<bool>& IsExistVariable();

  std::optional<Variable<int>> _level;
  std::optional<Variable<bool>> _isExist;
};

}  // namespace qm
