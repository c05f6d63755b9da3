/*
 * Works out stored goods from the time since startGoodsMineTime and the current level's rate and
 * cap; no running total is kept. The base class calculates in abstract units, which the castle
 * makes minutes and the gem mine hours. A collection has to read GetAmount before ReflashMineTime,
 * which moves the start.
 */
#include "data/building_mine_data.h"

#include <cmath>

#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/game_clock.h"

namespace qm {

void BuildingMineData::SetExist() {
  BuildingData::SetExist();
  // Without this stamp, time would count from the field's earlier value and a new store could read
  // as full.
  startGoodsMineTime = UtilTime::Now();
}

TimeSpan BuildingMineData::Elapsed() const {
  const TimeSpan elapsed = UtilTime::Now() - startGoodsMineTime;
  return elapsed.Ticks < 0 ? TimeSpan() : elapsed;
}

// A missing level row makes the cap 0, so a built building then reads as full with an amount of 0.
bool BuildingMineData::IsMaxMine() const { return isExist && GetTime() >= GetMaxTime(); }

int BuildingMineData::GetAmount() const {
  if (!isExist) return 0;
  if (IsMaxMine()) return TruncToInt(GetTimePerAmount() * GetMaxTime());
  // At 2.5 per unit, 10.8 units pay 10 x 2 = 20; the rate's fraction counts only in the full
  // store, where a cap of 100 pays 250.
  return TruncToInt(std::trunc(double(GetTime())) * std::trunc(double(GetTimePerAmount())));
}

float BuildingMineData::GetFillAmount() const {
  if (IsMaxMine()) return 1;
  const float max = GetMaxAmount();
  return max > 0 ? float(GetAmount()) / max : 0.f;
}

TimeSpan BuildingMineData::GetRemainTime() const {
  if (IsMaxMine()) return TimeSpan();
  return GetTimeSpan(GetMaxTime() - GetTime());
}

TimeSpan BuildingMineData::GetPassTime() const {
  if (IsMaxMine()) return TimeSpan();
  return Elapsed();
}

void BuildingMineData::ReflashMineTime() {
  const DateTime now = UtilTime::Now();
  if (IsMaxMine()) {
    startGoodsMineTime = now;
    return;
  }
  const float t = GetTime();
  // After 7.75 minutes the castle's start becomes 45 seconds ago, so the begun minute isn't lost.
  startGoodsMineTime = now - GetTimeSpan(t - std::trunc(t));
}

float BuildingMineData::GetTimePerAmount(eTavrendelValueType type) const {
  const TableTavrendelLevelData* row = TableLevelData();
  return row ? GetValue(*row, type) : 0.f;
}

float BuildingMineData::GetMaxTime(eTavrendelValueType type) const {
  const TableTavrendelLevelData* row = TableLevelData();
  return row ? GetValue(*row, type) : 0.f;
}

float BuildingCastleData::GetTimePerAmount() const {
  // The class name is required: the override without arguments hides the base overload that takes
  // a type.
  return BuildingMineData::GetTimePerAmount(eTavrendelValueType::GoldMinutePerAmount);
}
float BuildingCastleData::GetMaxTime() const { return BuildingMineData::GetMaxTime(eTavrendelValueType::GoldMaxMinute); }
float BuildingCastleData::GetTime() const { return float(Elapsed().TotalMinutes()); }

float BuildingGemMineData::GetTimePerAmount() const {
  return BuildingMineData::GetTimePerAmount(eTavrendelValueType::GemHourPerAmount);
}
float BuildingGemMineData::GetMaxTime() const { return BuildingMineData::GetMaxTime(eTavrendelValueType::GemMaxHour); }
float BuildingGemMineData::GetTime() const { return float(Elapsed().TotalHours()); }

}  // namespace qm
