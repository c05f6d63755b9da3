// The one artifact upgrade the profile runs at a time: starting it stamps the
// artifact's key and the start time; collecting it (once due, or paid to
// finish early) clears the key and raises that artifact one level. The
// workshop and the artifact screens all collect through here, so an upgrade
// raises its artifact exactly once however many taps or messages reach it.
#pragma once

namespace qm {

struct ArtifactData;
class UserData;

// Stamps `artifact` as the running upgrade from now; false (nothing changed)
// while another upgrade runs or the artifact is at its highest level.
bool StartArtifactUpgrade(UserData& user, const ArtifactData& artifact);
// The running upgrade's artifact raised one level and the key cleared; false
// (nothing changed) when `artifact` is not the running upgrade. Whether it is
// due, or paid to finish early, is the caller's to have checked.
bool CollectArtifactUpgrade(UserData& user, ArtifactData& artifact);
// The running upgrade of `artifact` has run its time.
bool IsArtifactUpgradeDue(const UserData& user, const ArtifactData& artifact);

}  // namespace qm
