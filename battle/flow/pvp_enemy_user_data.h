// The generated opponent of a PvP battle, made fresh by GameData::OnEnter_PvP
// after the player's side: its strength row comes from the player's PvP level
// row and win streak, its name from the nickname table, its six cards, skins
// and artifact level from that row. Its cards, skins and deck are its own and
// belong to no profile; nothing of it is saved.
#pragma once

#include <vector>

#include "battle/flow/player_pvp_user_data.h"
#include "data/table_enums.h"

namespace qm {

struct TablePvPEnemyLevelData;

class PvPEnemyUserData : public PlayerPvPUserData {
 public:
  static constexpr int kDeckSlotCount = 6;
  static constexpr int kMinArtifactLevel = 10;

  explicit PvPEnemyUserData(GameData& game);

  // The opponent's strength row; null only when the PvPEnemyLevel table has no rows.
  const TablePvPEnemyLevelData* tableEnemyLevelData = nullptr;
  // The aim spread in degrees the castle AI draws its angle error from.
  float randomAngle = 0;

  // The level is a draw in the row's artifact range, but at least 10.
  void SetArtifact(const ArtifactData& artifact) override;

 protected:
  void OnIniticalize() override;
  void UpdateUser() override;
  void UpdateCard() override;
  void UpdateDeck() override;
  void UpdateSkin() override;

 private:
  // A random candidate of that grade (and deck type unless None); when there
  // is none the next lower grade, 1 wrapping to 4, each grade tried once.
  // Null when all four fail.
  CardData* RecussiveRandomCard(const std::vector<CardData*>& candidates, int grade, eCardDeckType deckType,
                                int gradesLeft = 4) const;

  CardList ownCards_;
  SkinList ownSkins_;
  DeckData ownDeck_;
};

}  // namespace qm
