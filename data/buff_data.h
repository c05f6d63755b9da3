// One buff (a Buff row), saved in the profile's buff list: a stat bonus
// bought and levelled with buff coins in the trophy shop, capped by the
// shop's level.
#pragma once

#include <memory>
#include <string>

#include "data/observed_card_data.h"
#include "data/table_enums.h"

namespace qm {

struct TableBuffData;

struct BuffData : ObservedCardData {
  BuffData() = default;
  explicit BuffData(std::string key) : ObservedCardData(std::move(key)) {}

  const qm::TableBuffData* TableBuffData() const;

  // The BuffMaxLevel of the trophy shop's last level row.
  bool HasTableRow() const override { return TableBuffData() != nullptr; }
  int GetMaxLevel() const override;
  int GetGradeLevel() const override { return 1; }
  // The buff-coin price of that level by the tuned formula; never null.
  std::unique_ptr<IBaseCardLevelData> GetLevelData(int atLevel) const override;
  bool IsEquip() const override { return true; }

  float GetAbilityValue(int atLevel) const;
  float GetAbilityValue() const { return GetAbilityValue(level); }
  eStatType GetAbilityStatType() const;
  std::string GetAbilityText(int atLevel) const;
  std::string GetAbilityText() const { return GetAbilityText(level); }
  // |value| as a percentage with at most two decimals.
  std::string GetValueText(float value) const;

  bool IsLock() const { return !isExist; }

 protected:
  void MarkCachesDirty() override;
  // The trophy shop.
  LevelCap GetLevelCap() const override;
};

}  // namespace qm
