// The skin workshop: its level unlocks skins and caps their levels.
#pragma once

#include <vector>

#include "data/building_data.h"

namespace qm {

struct SkinData;

struct BuildingSkinData : BuildingData {
  static constexpr const char* kKey = "Tavrendel_30001";
  using BuildingData::BuildingData;

  eNoticeIconType NoticeIconType() const override { return eNoticeIconType::Skin; }
  void SetExist() override;
  void AddLevel(int n) override;

  // The highest skin level allowed now, and after the next step (rounded,
  // halves to even).
  int GetSkinUpgradeMaxLevel() const;
  int GetNextSkinUpgradeMaxLevel() const;
  // The skins the next step unlocks, in profile order (never those unlocked
  // at level 0), listed afresh at every call.
  const std::vector<SkinData*>& GetUnlockSkinDataList();

 private:
  std::vector<SkinData*> _skinDataList;  // not saved
};

}  // namespace qm
