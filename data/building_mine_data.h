// The producing buildings: the castle makes gold by the minute and the gem
// mine gems by the hour, into a store that fills up to a cap and that the
// player collects. The town screen, its notice marks and the reminders read them.
#pragma once

#include "data/building_data.h"

namespace qm {

struct BuildingMineData : BuildingData {
  SerializeDateTime startGoodsMineTime;  // start of the current accumulation

  using BuildingData::BuildingData;

  // Goods per time unit at the current level.
  virtual float GetTimePerAmount() const = 0;
  // Time units until the store is full.
  virtual float GetMaxTime() const = 0;
  // Time units since the accumulation started; 0 while the clock reads
  // earlier than that start.
  virtual float GetTime() const = 0;
  virtual TimeSpan GetTimeSpan(float units) const = 0;

  // Production starts when the building is built.
  void SetExist() override;

  bool IsMaxMine() const;
  // What a collection pays now: whole units x whole goods per unit, or the
  // whole store when full.
  int GetAmount() const;
  float GetMaxAmount() const { return GetTimePerAmount() * GetMaxTime(); }
  float GetFillAmount() const;
  TimeSpan GetRemainTime() const;
  TimeSpan GetPassTime() const;
  // Restarts the accumulation after a collection, keeping the part of a unit
  // already elapsed.
  void ReflashMineTime();

  template <class F>
  void Fields(F& f) {
    BuildingData::Fields(f);
    f("startGoodsMineTime", startGoodsMineTime);
  }

 protected:
  // The current level row's value of that type.
  float GetTimePerAmount(eTavrendelValueType type) const;
  float GetMaxTime(eTavrendelValueType type) const;
  // Elapsed time since the start, never negative.
  TimeSpan Elapsed() const;
};

struct BuildingCastleData : BuildingMineData {
  static constexpr const char* kKey = "Tavrendel_10001";
  using BuildingMineData::BuildingMineData;

  eNoticeIconType NoticeIconType() const override { return eNoticeIconType::Castle; }
  float GetTimePerAmount() const override;
  float GetMaxTime() const override;
  float GetTime() const override;  // minutes
  TimeSpan GetTimeSpan(float units) const override { return TimeSpan::FromMinutes(units); }
};

struct BuildingGemMineData : BuildingMineData {
  static constexpr const char* kKey = "Tavrendel_40001";
  using BuildingMineData::BuildingMineData;

  eNoticeIconType NoticeIconType() const override { return eNoticeIconType::GemMain; }
  float GetTimePerAmount() const override;
  float GetMaxTime() const override;
  float GetTime() const override;  // hours
  TimeSpan GetTimeSpan(float units) const override { return TimeSpan::FromHours(units); }
};

}  // namespace qm
