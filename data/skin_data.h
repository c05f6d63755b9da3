// One card skin (a Skin row), saved in the profile's skin list: it changes
// its card's picture when worn and adds to the HP bonus by its level. The
// skin workshop unlocks and caps it; limited editions ignore the workshop.
#pragma once

#include <memory>
#include <string>

#include "data/observed_card_data.h"
#include "data/table_enums.h"

namespace qm {

struct TableSkinData;
struct CardData;

struct SkinData : ObservedCardData {
  SkinData() = default;
  explicit SkinData(std::string key) : ObservedCardData(std::move(key)) {}

  std::unique_ptr<SkinData> Clone() const;

  // The Skin row; null when it has left the table.
  const qm::TableSkinData* TableSkinData() const;

  bool HasTableRow() const override { return TableSkinData() != nullptr; }
  int GetMaxLevel() const override;
  int GetGradeLevel() const override { return 1; }
  std::unique_ptr<IBaseCardLevelData> GetLevelData(int atLevel) const override;
  // The skin's card exists and wears this skin.
  bool IsEquip() const override;

  // 0 at level 0 or below or while not owned; else the row's level formula.
  float GetAbilityValue(int atLevel) const;
  float GetAbilityValue() const { return GetAbilityValue(level); }
  eStatType GetAbilityStatType() const;
  std::string GetAbilityText(int atLevel) const;
  std::string GetAbilityText() const { return GetAbilityText(level); }
  // |value| as a percentage with at most one decimal.
  std::string GetValueText(float value) const;

  // The player's record of the skin's card; null when none.
  CardData* GetCardData() const;
  void Equip();
  void UnEquip();
  // A limited edition needs no card; another needs its card owned.
  bool IsExistCard() const;
  bool IsBuildLock() const;
  bool IsLock() const;

 protected:
  void MarkCachesDirty() override;
  // The skin workshop.
  LevelCap GetLevelCap() const override;
};

}  // namespace qm
