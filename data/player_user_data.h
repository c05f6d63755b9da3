// One side of a battle as the live state keeps it between battle entry and
// the next entry: who owns the castle, how strong the castle and its turrets
// are, the cards the side can look up, the deck it plays and the skins it
// owns. The battle flow builds the arena side, the player's PvP side and the
// generated opponent (GameData::PlayerUserDataFactory).
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "data/card_data.h"
#include "data/deck_data.h"
#include "data/skin_data.h"
#include "data/table_enums.h"

namespace qm {

class GameData;
struct ArtifactData;

// Which side a battle entry asks the battle flow to make.
enum class ePlayerUserKind { Arena, PvPMine, PvPEnemy };

class PlayerUserData {
 public:
  using CardList = std::vector<std::unique_ptr<CardData>>;
  using SkinList = std::vector<std::unique_ptr<SkinData>>;

  virtual ~PlayerUserData() = default;
  PlayerUserData(const PlayerUserData&) = delete;
  PlayerUserData& operator=(const PlayerUserData&) = delete;

  eTeamType teamType = eTeamType::Mine;
  int level = 0;
  int castleHP = 0;
  int turretAtk = 0;
  // The player's sides point at the profile's lists and deck; the opponent
  // points at lists it owns. Never null once the side is built.
  DeckData* deckData = nullptr;
  CardList* cardDataList = nullptr;
  SkinList* skinDataList = nullptr;
  std::array<CardData*, 2> PvPCards{};  // two card places nothing fills yet

  // The first card of the side's list with that key, else the side card of
  // that key (GameData::SideCardDic), else null.
  CardData* GetCardData(std::string_view key) const;
  // GetCardData of the deck's key at index; null outside the deck.
  CardData* GetDeckCardData(int index) const;
  // The artifact chosen for this battle (PvP sides); null when none was chosen.
  virtual const ArtifactData* GetChosenArtifactData() const { return nullptr; }

 protected:
  explicit PlayerUserData(GameData& game) : game_(game) {}
  // The whole setup, in this order; the most derived constructor calls Build
  // once it is complete, so every step sees the fields the earlier ones set.
  void Build() {
    OnIniticalize();
    UpdateUser();
    UpdateCard();
    UpdateDeck();
    UpdateSkin();
  }
  virtual void OnIniticalize() = 0;
  virtual void UpdateUser() = 0;
  virtual void UpdateCard() = 0;
  virtual void UpdateDeck() = 0;
  virtual void UpdateSkin() = 0;

  GameData& game_;
};

}  // namespace qm
