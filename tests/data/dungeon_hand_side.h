// A battle side for the hand and castle tests: a deck and the cards it owns
// are given by the test, nothing else is set up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/player_user_data.h"

namespace qm::testing {

class HandSide : public PlayerUserData {
 public:
  HandSide(GameData& game, const std::vector<std::string>& deckKeys, const std::vector<std::string>& owned)
      : PlayerUserData(game) {
    deck.keyList = deckKeys;
    deckData = &deck;
    cardDataList = &cards;
    for (const std::string& key : owned) cards.push_back(std::make_unique<CardData>(key));
  }
  // The deck's keys, each owned once.
  HandSide(GameData& game, const std::vector<std::string>& deckKeys) : HandSide(game, deckKeys, deckKeys) {}

  DeckData deck;
  CardList cards;

 protected:
  void OnIniticalize() override {}
  void UpdateUser() override {}
  void UpdateCard() override {}
  void UpdateDeck() override {}
  void UpdateSkin() override {}
};

// Card_K1 .. Card_Kn.
inline std::vector<std::string> DeckOf(int count) {
  std::vector<std::string> keys;
  for (int i = 1; i <= count; ++i) keys.push_back("Card_K" + std::to_string(i));
  return keys;
}

}  // namespace qm::testing
