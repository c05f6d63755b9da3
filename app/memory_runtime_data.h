// In-memory tables, profile and analytics behind the runtime-data
// interfaces: what answers until the data layer binds the real ones, and
// the small fixtures tests fill row by row.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/runtime_data.h"

namespace qm {

class MemoryRuntimeTables : public IRuntimeTables {
 public:
  void AddSound(std::string key, SoundRow row) { sounds_[std::move(key)] = std::move(row); }
  // Keys keep the order they were first added in, as table rows do.
  void AddLocalize(std::string key, LocalizeRow row);
  void SetDefineValue(std::string key, float value) { defines_[std::move(key)] = value; }
  void AddItem(ItemTable table, std::string key, ItemRow row) { items_[{table, std::move(key)}] = std::move(row); }

  const SoundRow* GetTableSoundData(std::string_view key) const override;
  const LocalizeRow* GetTableLocalizeData(std::string_view key) const override;
  void ForEachLocalizeKey(const std::function<void(std::string_view key)>& visit) const override;
  float GetDefineValue(std::string_view key) const override;
  const ItemRow* GetItemRow(ItemTable table, std::string_view key) const override;

 private:
  std::map<std::string, SoundRow, std::less<>> sounds_;
  std::map<std::string, LocalizeRow, std::less<>> localize_;
  std::vector<std::string> localizeOrder_;
  std::map<std::string, float, std::less<>> defines_;
  std::map<std::pair<ItemTable, std::string>, ItemRow> items_;
};

// A fresh profile: options on, English, created at the game clock's now.
class MemoryRuntimeProfile : public IRuntimeProfile {
 public:
  MemoryRuntimeProfile();

  bool optionBGM = true;
  bool optionSFX = true;
  int language = 10;
  int trophyCount = 0;
  SerializeDateTime created;
  int passDayCount = 0;
  int retentionDay = 0;
  int dailyCount = 0;             // stands for the eleven daily counters
  int pvpClearRewardCount = 0;
  bool personalPackageOnSale = false;
  eShopType noticeNewGoodsType = eShopType::None;
  int attendanceDays = 0;
  std::vector<int> newDayCalls;   // deltaPassDay of every NewDay

  bool isBGM() const override { return optionBGM; }
  bool isSFX() const override { return optionSFX; }
  int systemLanguage() const override { return language; }
  void SetSystemLanguage(int value) override { language = value; }
  int trophy() const override { return trophyCount; }
  SerializeDateTime startTime() const override { return created; }
  int passDay() const override { return passDayCount; }
  void SetPassDay(int day) override { passDayCount = day; }
  void NewDay(int deltaPassDay) override { newDayCalls.push_back(deltaPassDay); }
  void ClearDailyCounts() override { dailyCount = 0; }
  void AddRetentionDay() override { ++retentionDay; }
  void ClearPvPClearRewardCount() override { pvpClearRewardCount = 0; }
  bool CanPurchasePersonalPackage() const override { return personalPackageOnSale; }
  void SetNoticeNewGoodsType(eShopType type) override { noticeNewGoodsType = type; }
  void OnNewDayAttendance() override { ++attendanceDays; }
};

class RecordingAnalytics : public IRuntimeAnalytics {
 public:
  struct Event {
    std::string key;
    int number;
    bool operator==(const Event&) const = default;
  };
  std::vector<Event> events;
  void SendEvent(std::string_view eventKey, int number) override { events.push_back({std::string(eventKey), number}); }
};

}  // namespace qm
