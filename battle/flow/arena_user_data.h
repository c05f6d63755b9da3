// The player's side of an arena battle, made by GameData::OnEnter_Arena: the
// castle's health and turret attack from the user level, the artifact and the
// castle buff, and the profile's own cards, deck and skins (shared, not copied).
#pragma once

#include "data/player_user_data.h"

namespace qm {

class ArenaUserData : public PlayerUserData {
 public:
  explicit ArenaUserData(GameData& game);

 protected:
  void OnIniticalize() override {}
  void UpdateUser() override;
  void UpdateCard() override;
  void UpdateDeck() override;
  void UpdateSkin() override;

 private:
  // Played when the profile's selected deck index names no deck.
  DeckData emptyDeck_;
};

}  // namespace qm
