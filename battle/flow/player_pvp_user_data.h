// What both sides of a PvP battle add to a battle side: the player's PvP level
// row, the name and emblem the battle display shows, the crowns, and the
// artifact the artifact choice hands each side before the battle starts.
#pragma once

#include <memory>
#include <string>

#include "data/artifact_data.h"
#include "data/player_user_data.h"

namespace qm {

struct TablePvPLevelData;

class PlayerPvPUserData : public PlayerUserData {
 public:
  // The player's PvP level row (by the player's crowns); null without rows.
  const TablePvPLevelData* tableLevelData = nullptr;
  std::string emblemkey;
  std::string nickName;
  int pvpTrophy = 0;
  // The side's own copy of the chosen artifact, owned; null until SetArtifact.
  std::unique_ptr<ArtifactData> artifactData;

  // Stores a fresh owned copy of the artifact; the subclasses then set its level.
  virtual void SetArtifact(const ArtifactData& artifact);
  const ArtifactData* GetChosenArtifactData() const override { return artifactData.get(); }

 protected:
  using PlayerUserData::PlayerUserData;
  void OnIniticalize() override;
  // Both sides play at the player's user level.
  void UpdateUser() override;
};

}  // namespace qm
