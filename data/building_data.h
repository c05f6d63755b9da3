// The base of the five town buildings: an owned item whose levels come from
// the TavrendelLevel rows of its type. A step (the build, then each upgrade)
// needs the conditions of its row, costs gold and runs for a number of
// minutes on the game clock; completion raises the level. The town screens
// and popups drive it; the kinds add what a level produces.
#pragma once

#include <memory>
#include <string>

#include "data/base_card_data.h"
#include "data/table_enums.h"
#include "foundation/date_time.h"

namespace qm {

struct TableTavrendelData;
struct TableTavrendelLevelData;

struct BuildingData : BaseCardData {
  SerializeDateTime startLevelUpTime;  // start of the running step; 0 ticks when none runs

  BuildingData() = default;
  // Level 1, not built.
  explicit BuildingData(std::string key) : BaseCardData(std::move(key)) {}

  bool IsValid() const { return !Key.empty(); }

  // Rows. Null when absent.
  const qm::TableTavrendelData* TableTavredelData() const;
  eTavrendelType TavrendelType() const;
  // The row of the current level.
  const TableTavrendelLevelData* TableLevelData() const;
  // The row of the next step: the current level's row while not built.
  const TableTavrendelLevelData* TableNextLevelData() const;
  const TableTavrendelLevelData* TableLastLevelData() const;
  // A level row's value of that type; 0 when the row has none.
  static float GetValue(const TableTavrendelLevelData& row, eTavrendelValueType type);

  int GetMaxLevel() const override;
  int GetGradeLevel() const override { return 1; }
  // Buildings price their steps from the level rows.
  std::unique_ptr<IBaseCardLevelData> GetLevelData(int) const override { return nullptr; }
  bool IsEquip() const override { return true; }
  void SetExist() override { isExist = true; }
  void AddLevel(int n) override;

  virtual eNoticeIconType NoticeIconType() const = 0;

  // Gold of the next step.
  float GetLevelUpPrice() const;
  // Length of the next step; zero when there is none.
  TimeSpan GetLevelUpTime() const;
  // Time left of the running step (negative once over); zero without a next step.
  TimeSpan GetLevelUpRemainTime() const;
  bool IsUpgrading() const;
  // The step's time is over and waits to be collected.
  bool IsUpgradeComplete() const;
  // A next step exists and every condition of its row holds.
  bool IsUpgrade() const;
  float GetCurrentConditionValue(eTavrendelConditionType type) const;
  // The castle level the next step needs (0 when none); 1 at the last level.
  int GetNextUpgradeCastleLevel() const;

  template <class F>
  void Fields(F& f) {
    BaseCardData::Fields(f);
    f("startLevelUpTime", startLevelUpTime);
  }
};

}  // namespace qm
