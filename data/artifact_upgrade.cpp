/*
 * Keeps the running upgrade as a key and a start time in the user's data; the artifact itself
 * changes only when the upgrade is collected.
 */
#include "data/artifact_upgrade.h"

#include "data/user_data.h"
#include "foundation/game_clock.h"

namespace qm {

bool StartArtifactUpgrade(UserData& user, const ArtifactData& artifact) {
  if (user.IsArtifactUpgrade() || artifact.IsMaxLevel()) return false;
  user.artifactUpgradeKey = artifact.Key;
  user.artifactUpgradeTime = UtilTime::Now();
  return true;
}

bool IsArtifactUpgradeDue(const UserData& user, const ArtifactData& artifact) {
  // The key is matched first, and exactly 0 seconds left already counts as due.
  return user.IsArtifactUpgrade(artifact) && user.GetArtifactUpgradeRemainTime(&artifact).TotalSeconds() <= 0;
}

bool CollectArtifactUpgrade(UserData& user, ArtifactData& artifact) {
  if (!user.IsArtifactUpgrade(artifact)) return false;
  user.artifactUpgradeKey.clear();
  artifact.AddLevel(1);
  return true;
}

}  // namespace qm
