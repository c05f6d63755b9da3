// The artifact workshop: its level unlocks artifacts and caps their levels.
#pragma once

#include <vector>

#include "data/building_data.h"

namespace qm {

struct ArtifactData;

struct BuildingArtifactData : BuildingData {
  static constexpr const char* kKey = "Tavrendel_20001";
  using BuildingData::BuildingData;

  eNoticeIconType NoticeIconType() const override { return eNoticeIconType::Artifact; }
  void SetExist() override;
  void AddLevel(int n) override;

  // The highest artifact level allowed now, and after the next step.
  int GetArtifactUpgradeMaxLevel() const;
  int GetNextArtifactUpgradeMaxLevel() const;
  // The artifacts the next step unlocks, in profile order, listed afresh at every call.
  const std::vector<ArtifactData*>& GetUnlockArtifactDataList();

 private:
  std::vector<ArtifactData*> _artifactDataList;  // not saved
};

}  // namespace qm
