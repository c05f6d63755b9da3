/*
 * Reads the workshop's level rows for the artifact level cap and picks out the profile's artifacts
 * that the next step unlocks. The list holds borrowed pointers into the profile, and the returned
 * reference is to a member: the next listing, SetExist or AddLevel empties it.
 */
#include "data/building_artifact_data.h"

#include "data/artifact_data.h"
#include "data/game_data.h"
#include "data/table_data.h"

namespace qm {

void BuildingArtifactData::SetExist() {
  BuildingData::SetExist();
  _artifactDataList.clear();
}

void BuildingArtifactData::AddLevel(int n) {
  BuildingData::AddLevel(n);
  _artifactDataList.clear();
}

int BuildingArtifactData::GetArtifactUpgradeMaxLevel() const {
  const TableTavrendelLevelData* row = TableLevelData();
  return row ? int(GetValue(*row, eTavrendelValueType::ArtifactMaxLevel)) : 0;
}

int BuildingArtifactData::GetNextArtifactUpgradeMaxLevel() const {
  // While unbuilt, the next row is the current one, so both caps agree; at the last level this
  // gives 0.
  const TableTavrendelLevelData* row = TableNextLevelData();
  return row ? int(GetValue(*row, eTavrendelValueType::ArtifactMaxLevel)) : 0;
}

const std::vector<ArtifactData*>& BuildingArtifactData::GetUnlockArtifactDataList() {
  // Built again at every call: the next level and the profile's items change.
  _artifactDataList.clear();
  if (!game_) return _artifactDataList;
  const TableTavrendelLevelData* next = TableNextLevelData();
  if (!next) return _artifactDataList;
  for (const auto& artifact : game_->User().artifactDataList) {
    const TableRuneData* row = artifact->TableRuneData();
    // Built at level 3, it lists artifacts with unlock level 4; unbuilt at level 1, those with 1.
    if (row && row->unlock_artifact_level == next->level) _artifactDataList.push_back(artifact.get());
  }
  return _artifactDataList;
}

}  // namespace qm
