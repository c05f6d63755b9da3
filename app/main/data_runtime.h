// The runtime services' view of the real tables and profile: sound rows,
// texts, tuning values and item rows from TableData; options, language,
// trophies and the daily reset's counters from the live profile. The binary
// binds these for the run (the services sit below the data layer).
#pragma once

#include <map>
#include <string>

#include "app/runtime_data.h"

namespace qm {

class DataRuntimeTables : public IRuntimeTables {
 public:
  const SoundRow* GetTableSoundData(std::string_view key) const override;
  const LocalizeRow* GetTableLocalizeData(std::string_view key) const override;
  void ForEachLocalizeKey(const std::function<void(std::string_view key)>& visit) const override;
  float GetDefineValue(std::string_view key) const override;
  const ItemRow* GetItemRow(ItemTable table, std::string_view key) const override;

 private:
  // Converted rows, kept so the pointers handed out stay valid for the run.
  mutable std::map<std::string, SoundRow, std::less<>> sounds_;
  mutable std::map<std::string, LocalizeRow, std::less<>> texts_;
  mutable std::map<std::pair<int, std::string>, ItemRow> items_;
};

class DataRuntimeProfile : public IRuntimeProfile {
 public:
  bool isBGM() const override;
  bool isSFX() const override;
  int systemLanguage() const override;
  void SetSystemLanguage(int language) override;
  int trophy() const override;
  SerializeDateTime startTime() const override;
  int passDay() const override;
  void SetPassDay(int day) override;
  void NewDay(int deltaPassDay) override;
  void ClearDailyCounts() override;
  void AddRetentionDay() override;
  void ClearPvPClearRewardCount() override;
  bool CanPurchasePersonalPackage() const override;
  void SetNoticeNewGoodsType(eShopType type) override;
  void OnNewDayAttendance() override;
};

}  // namespace qm
