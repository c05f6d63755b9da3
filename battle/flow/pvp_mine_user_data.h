// The player's side of a PvP battle, made by GameData::OnEnter_PvP: castle and
// turrets from the player's PvP level row, the profile's cards and skins
// (shared), and the deck of the daily PvP deck pool.
#pragma once

#include "battle/flow/player_pvp_user_data.h"

namespace qm {

class PvPMineUserData : public PlayerPvPUserData {
 public:
  explicit PvPMineUserData(GameData& game);

  // The level is the owned level but at least 10; an artifact the player
  // does not own plays at 10.
  void SetArtifact(const ArtifactData& artifact) override;

  static constexpr int kMinArtifactLevel = 10;

 protected:
  void UpdateUser() override;
  void UpdateCard() override;
  void UpdateDeck() override;
  void UpdateSkin() override;
};

}  // namespace qm
