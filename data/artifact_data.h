// One artifact (a Rune row), saved in the profile's artifact list: a passive
// bonus the artifact workshop unlocks, levelled with gold and time. The
// battle reads its ability value; the artifact screens level it.
#pragma once

#include <memory>
#include <string>

#include "data/observed_card_data.h"

namespace qm {

struct TableRuneData;

struct ArtifactData : ObservedCardData {
  ArtifactData() = default;
  // Level 1, not owned.
  explicit ArtifactData(std::string key) : ObservedCardData(std::move(key)) {}

  // A fresh record of the same key (the PvP battle takes one and marks it owned).
  std::unique_ptr<ArtifactData> Clone() const;

  // The Rune row; null when it has left the table.
  const qm::TableRuneData* TableRuneData() const;

  bool HasTableRow() const override { return TableRuneData() != nullptr; }
  int GetMaxLevel() const override;
  int GetGradeLevel() const override { return 1; }
  std::unique_ptr<IBaseCardLevelData> GetLevelData(int atLevel) const override;
  bool IsEquip() const override { return true; }

  // 0 at level 0 or below or while not owned; else default + increase x level.
  float GetAbilityValue(int atLevel) const;
  float GetAbilityValue() const { return GetAbilityValue(level); }
  float GetInitAbilityValue() const { return 0; }
  std::string GetAbilityText(int atLevel) const;
  std::string GetAbilityText() const { return GetAbilityText(level); }
  // Seconds for the invincibility rune, a plain number for the mana rune,
  // a percentage for every other.
  std::string GetValueText(float value) const;

  // The workshop's level is below this artifact's unlock level.
  bool IsBuildLock() const;
  bool IsLock() const { return !isExist && IsBuildLock(); }

 protected:
  void MarkCachesDirty() override;
  // The artifact workshop.
  LevelCap GetLevelCap() const override;
};

}  // namespace qm
